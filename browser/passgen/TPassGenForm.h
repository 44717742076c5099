#pragma once
// The password generator's window: the length, the case of the letters and the sets of characters, a
// Generate button and the password box from which the password is dragged onto a page. At most one window
// exists in the process; it frees itself when closed.

#include "browser/passgen/PasswordGenerator.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ovra {

class TPassGenForm final : public QDialog {
    Q_OBJECT
public:
    // `parent` is the toolbar's window; `random` replaces the system's random source (tests).
    explicit TPassGenForm(QWidget* parent, std::unique_ptr<RandomSource> random = nullptr);
    ~TPassGenForm() override;

    // The choices the form shows now.
    [[nodiscard]] PassGenOptions Options() const;

private:
    void FormCreate();
    void bGenerateClick();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<RandomSource> m_random;
    QSpinBox* m_length;
    QRadioButton* m_upper;
    QRadioButton* m_lower;
    QRadioButton* m_misc;
    QCheckBox* m_digit;
    QCheckBox* m_alpha;
    QCheckBox* m_symbols;
    QLineEdit* m_password;
};

// The toolbar's "Password Generator" command: creates the window (with `parent`) when none is open, then
// shows it and brings it to the front. Every browser window of the process runs on the UI thread, so the one
// window is always shown on its own thread.
TPassGenForm* ShowPassGenForm(QWidget* parent);
// The open window, or null (PassGenForm).
[[nodiscard]] TPassGenForm* PassGenForm();

} // namespace ovra
