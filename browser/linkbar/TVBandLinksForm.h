#pragma once
// The Linking bar's window: a header with the name and state picture of the window's profile, and the tree
// of its sections and keys under their display captions. Hovering a key shows its value; pressing a key drags
// its value onto the page as a link to that key; a press on the profile's name (or on the tree while no
// profile loads) starts the profiles editor. One form per browser window that shows the bar; every handler
// runs in that window's context, on its ThreadProfile (made by the toolbar).

#include "platform/com/ComPtr.h"
#include "platform/host/IWebBrowser2.h"
#include "platform/ui/HintWindow.h"
#include "platform/window/WindowTypes.h"

#include <QWidget>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ovra {

class WindowContext;
struct TNotification;

class TVBandLinksForm final : public QWidget {
    Q_OBJECT
public:
    // `context` is the browser window's (the current one when null).
    explicit TVBandLinksForm(QWidget* parent = nullptr, WindowContext* context = nullptr);
    ~TVBandLinksForm() override;

    // Set by the bar object.
    void SetBrowser(ComPtr<IWebBrowser2> browser) { m_browser = std::move(browser); }
    [[nodiscard]] bool BandVisible() const { return m_bandVisible; }
    void SetBandVisible(bool visible) { m_bandVisible = visible; }

    // The product's notifications: 1001 language, 1002 colours, 1003 profile changed.
    void WMCopyData(const TNotification& notification);

    void FillTree();
    void LoadColors();
    void ReloadCaptions();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class PressOn { Tree, ProfileName };

    void FormCreate();
    void FormShow();
    void TreeClick();
    void TreeMouseMove(QPoint at, QPoint globalAt);
    void TreeMouseDown(Qt::MouseButton button, QPoint at, PressOn on);
    void Timer1Timer();
    void HideValueHint();
    void actExpandExecute();
    void actCollapseExecute();
    void actCloseExecute();
    // Runs a handler in the window's context; an error it raises is shown, never thrown into Qt.
    template <class F> void Handle(F&& handler);

    WindowContext* m_context;
    ComPtr<IWebBrowser2> m_browser;
    bool m_bandVisible = false;
    QLabel* m_profileName;
    QFrame* m_bevel;
    QTreeWidget* m_tree;
    QTimer* m_timer;
    QAction* m_expand;
    QAction* m_collapse;
    QAction* m_close;
    std::unique_ptr<HintWindow> m_valueHint;
};

} // namespace ovra
