#pragma once
// The QuickForms bar on screen: the header (profile picture, name, a line) over the tree, and the pop-up menu
// of its commands. A thin view of TVBandFormsForm: it draws what the form holds and hands it every mouse
// press, click, move and menu command, each in the window context of the bar's browser window. An error
// of a command is shown in an error box and goes no further.

#include "browser/formsbar/FormsBarView.h"
#include "browser/formsbar/TVBandFormsForm.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QFrame;
class QMenu;

namespace ovra {

class QtTreeView;

class QuickFormsBarWindow final : public QWidget, public FormsBarView {
    Q_OBJECT
public:
    // The bar's window is made as a child of `parent` (0: top-level) in the current window context.
    explicit QuickFormsBarWindow(HWND parent = 0, QWidget* parentWidget = nullptr);
    ~QuickFormsBarWindow() override;

    [[nodiscard]] TVBandFormsForm& Form() { return *m_form; }
    [[nodiscard]] QtTreeView& Tree() { return *m_tree; }
    // The pop-up menu as it opens for the selected node (for its picture and tests).
    [[nodiscard]] QMenu* PopupMenu();
    // Runs whatever repaint work is waiting (a build, a kept change) now rather than at the next paint.
    void ApplyPendingRepaint();

    // FormsBarView
    NativeWindow* OwnerWindow() override;
    int AddTreeIcon(const std::string& path) override;
    int TreeHeight() const override;
    bool TreeOnScreen() const override;
    void HeaderChanged() override;
    void ColorsChanged() override;
    void Localize() override;
    std::string Caption(const std::string& action) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a handler of the form in its window's context; an error is reported, never passed on.
    void Run(const std::function<void()>& handler);
    QAction* Action(const char* name, const char* caption, void (TVBandFormsForm::*handler)());
    void FillMenu(QMenu& menu);

    std::unique_ptr<TVBandFormsForm> m_form;
    QtTreeView* m_tree = nullptr;
    QLabel* m_profileName = nullptr;
    QFrame* m_line = nullptr;
    std::vector<QPixmap> m_profilePictures;
    std::unique_ptr<QMenu> m_menu;
    bool m_shown = false;
};

} // namespace ovra
