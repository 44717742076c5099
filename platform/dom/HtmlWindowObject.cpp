// The object of one window: its document, its `event`, and the browser that shows it as a service.

#include "platform/com/ComObject.h"
#include "platform/com/IServiceProvider.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlEventObject.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/HtmlObjects.h"
#include "platform/dom/Window.h"

namespace ovra {

namespace {

// SetWindowBrowser puts the browser in this slot as a raw owned reference; it is null until set
// and after the host clears it.
IUnknown* BrowserOf(const Window& window) {
    return static_cast<IUnknown*>(window.BrowserSlot().get());
}

class HtmlWindowObject final : public ComObject<IHTMLWindow2, IServiceProvider> {
public:
    // The window is held only weakly because the window's own facade slot keeps this object, so a
    // strong pointer would keep both alive; once the window is gone, PageCall fails with a page
    // error.
    explicit HtmlWindowObject(Window& window) : m_window(window.weak_from_this()) {}

    HRESULT get_document(IHTMLDocument2** document) override {
        return detail::PageCall(m_window,
                                [&](Window& w) { detail::GiveOut(DocumentObject(w.GetDocument()), document); });
    }
    HRESULT get_event(IHTMLEventObj** event) override {
        return detail::PageCall(m_window, [&](Window& w) {
            // A new event object is made on each read, and outside a delivery the out pointer gets
            // null with S_OK.
            const PageEvent* current = w.Event();
            detail::GiveOut(current ? EventObject(*current).As<IHTMLEventObj>() : ComPtr<IHTMLEventObj>{}, event);
        });
    }
    HRESULT QueryService(const GUID& service, const IID& iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // This method does not go through PageCall, so a window that is gone answers
        // E_NOINTERFACE, not an error text.
        const auto window = m_window.lock();
        IUnknown* browser = window ? BrowserOf(*window) : nullptr;
        if (service != SID_SWebBrowserApp || !browser)
            return E_NOINTERFACE;
        return browser->QueryInterface(iid, object);
    }

private:
    std::weak_ptr<Window> m_window;
};

} // namespace

ComPtr<IHTMLWindow2> WindowObject(Window& window) {
    return detail::CachedObject<HtmlWindowObject, IHTMLWindow2>(window);
}

void SetWindowBrowser(Window& window, ComPtr<IUnknown> browser) {
    // Assigning the slot releases any previous browser through OwnReference's deleter.
    window.BrowserSlot() = browser ? detail::OwnReference(std::move(browser)) : nullptr;
}

} // namespace ovra
