#pragma once
// The About box: product name, version of the add-on library, rights notice, author, home-page link, the
// operating system and the physical memory. One box per process at most; modeless; freed when it closes.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ovra {

class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    // Made by ShowAboutBox; `parent` is the window the box belongs to.
    explicit TAboutBox(QWidget* parent);
    ~TAboutBox() override;

private:
    void FormCreate();
    void LabelWebSiteClick();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* m_labelWebSite = nullptr;
};

// Creates the box when none exists (with `parent` as its window), then shows it and brings it to the front.
void ShowAboutBox(QWidget* parent);
// The box while it exists, else null.
[[nodiscard]] TAboutBox* AboutBox();

} // namespace ovra
