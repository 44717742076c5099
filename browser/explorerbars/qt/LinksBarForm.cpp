/*
 * Wraps the Linking bar's Qt form in a BarWindow. The constructor creates the form and a child
 * widget window under the given parent, and that window's handler passes WM_COPYDATA notifications
 * on to the form. The BarWindow overrides forward size, browser, visibility, focus and keys to the
 * form or its window. CreateLinksBarForm refuses to build one without a GUI application, and
 * LinksFormOf gets back to the form from the abstract bar.
 */
#include "browser/explorerbars/qt/LinksBarForm.h"

#include "browser/linkbar/TVBandLinksForm.h"
#include "core/NotifyRecord.h"
#include "platform/com/ComError.h"
#include "platform/window/Window.h"
#include "platform/window/qt/WidgetWindow.h"

#include <QApplication>

namespace ovra {

namespace {

class LinksBarForm final : public BarWindow {
public:
    explicit LinksBarForm(HWND parent) : m_form(new TVBandLinksForm()) {
        m_handle = CreateChildWidgetWindow(m_form, "TVBandLinksForm", parent,
                                           [form = m_form](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
                                               // Only WM_COPYDATA carries product notifications;
                                               // every other message is answered 0.
                                               if (msg != WM_COPYDATA)
                                                   return 0;
                                               const auto notification = ReadNotification(lParam);
                                               // A payload ReadNotification cannot parse is
                                               // answered 0; the handler returns 1 only after the
                                               // form has taken the notification.
                                               if (!notification)
                                                   return 0;
                                               form->WMCopyData(*notification);
                                               return 1;
                                           });
    }
    // The bar may be closed by its own Close command, so the form goes once that has returned.
    ~LinksBarForm() override {
        m_form->hide();
        m_form->deleteLater();
    }

    HWND Handle() const override { return m_handle; }
    TVBandLinksForm& Form() { return *m_form; }
    int Width() const override { return m_form->width(); }
    int Height() const override { return m_form->height(); }
    void SetBrowser(ComPtr<IWebBrowser2> browser) override { m_form->SetBrowser(std::move(browser)); }
    void SetBandVisible(bool visible) override { m_form->SetBandVisible(visible); }
    void Focus() override { m_form->setFocus(); }
    // SendMessage is synchronous, so the widget has handled the key before DispatchKey returns.
    void DispatchKey(const MSG& msg) override { (void)SendMessage(m_handle, msg.message, msg.wParam, msg.lParam); }

private:
    TVBandLinksForm* m_form;
    HWND m_handle = 0;
};

} // namespace

std::unique_ptr<BarWindow> CreateLinksBarForm(HWND parent) {
    // The qobject_cast yields null both for a console-only QCoreApplication and for no application
    // at all, so either case throws.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw ComError(E_FAIL, "the Linking bar needs a display");
    return std::make_unique<LinksBarForm>(parent);
}

TVBandLinksForm& LinksFormOf(BarWindow& bar) {
    // The static_cast is unchecked, so the bar must be one CreateLinksBarForm made.
    return static_cast<LinksBarForm&>(bar).Form();
}

} // namespace ovra
