#pragma once
// The debug window: made hidden at start, without owner, and kept until the end; nothing writes to it or
// shows it. Closing hides it; a double click on its memo empties the memo.

#include <QWidget>

class QPlainTextEdit;

namespace ovra {

class TDebugForm final : public QWidget {
    Q_OBJECT
public:
    TDebugForm();

    // True while the window is shown.
    [[nodiscard]] bool IsShown() const { return m_shown; }

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void hideEvent(QHideEvent* event) override; // FormHide
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_memo = nullptr;
    bool m_shown = false;
};

// The process's debug window: created by the deliverable's start-up, freed by its end.
void CreateDebugForm();
void FreeDebugForm();
[[nodiscard]] TDebugForm* DebugForm();

} // namespace ovra
