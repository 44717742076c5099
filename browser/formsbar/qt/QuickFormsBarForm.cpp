/*
 * Adapts the Qt bar window to the BarWindow interface its explorer-bar object uses. Size, focus,
 * browser and visibility are forwarded to the widget and its TVBandFormsForm. With a parent, the
 * widget is embedded in the parent's window. FormsFormOf casts back to this class, so it may only
 * be given bars that CreateQuickFormsBarForm made.
 */
#include "browser/formsbar/qt/QuickFormsBarForm.h"

#include "browser/formsbar/qt/QuickFormsBarWindow.h"
#include "core/WindowContext.h"
#include "platform/com/ComError.h"
#include "platform/window/Window.h"
#include "platform/window/qt/WidgetWindow.h"

#include <QApplication>

namespace ovra {

namespace {

class QuickFormsBarForm final : public BarWindow {
public:
    explicit QuickFormsBarForm(HWND parent) : m_window(std::make_unique<QuickFormsBarWindow>(parent)) {
        if (parent)
            EmbedWidget(m_window->Form().Handle(), m_window.get());
    }

    // The bar may be closed by one of its own commands (Close), so the window goes once that has returned.
    ~QuickFormsBarForm() override {
        m_window->hide();
        // release hands the widget to Qt's deferred deletion, so the unique_ptr does not delete it
        // now.
        m_window.release()->deleteLater();
    }

    HWND Handle() const override { return m_window->Form().Handle(); }
    int Width() const override { return m_window->width(); }
    int Height() const override { return m_window->height(); }
    void SetBrowser(ComPtr<IWebBrowser2> browser) override { m_window->Form().SetBrowser(std::move(browser)); }
    void SetBandVisible(bool visible) override { m_window->Form().BandVisible = visible; }
    void Focus() override { m_window->setFocus(); }
    void DispatchKey(const MSG& msg) override { (void)SendMessage(Handle(), msg.message, msg.wParam, msg.lParam); }

    TVBandFormsForm& Form() { return m_window->Form(); }

private:
    std::unique_ptr<QuickFormsBarWindow> m_window;
};

} // namespace

std::unique_ptr<BarWindow> CreateQuickFormsBarForm(HWND parent) {
    // Widgets need a QApplication; a plain QCoreApplication, or none, cannot show them.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw ComError(E_FAIL, "the QuickForms bar needs a display");
    return std::make_unique<QuickFormsBarForm>(parent);
}

TVBandFormsForm& FormsFormOf(BarWindow& bar) {
    return static_cast<QuickFormsBarForm&>(bar).Form();
}

} // namespace ovra
