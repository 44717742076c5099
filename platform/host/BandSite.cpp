/*
 * Answers a hosted object's site calls from a parent window handle and a browser pointer. Detach
 * clears both, after which GetWindow returns E_FAIL and QueryService returns E_NOINTERFACE. Focus
 * notifications only set the flag that HasFocusObject reads.
 */
#include "platform/host/BandSite.h"

namespace ovra {

BandSite::BandSite(HWND window, ComPtr<IWebBrowser2> browser) : m_window(window), m_browser(std::move(browser)) {}

HRESULT BandSite::GetWindow(HWND* wnd) {
    if (!wnd)
        return E_POINTER;
    *wnd = m_window;
    return m_window ? S_OK : E_FAIL;
}

HRESULT BandSite::ContextSensitiveHelp(bool) {
    return E_NOTIMPL;
}

HRESULT BandSite::QueryService(const GUID& service, const IID& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Only the web-browser-app service is offered, and the interface asked for comes straight from
    // the browser's QueryInterface.
    if (service != SID_SWebBrowserApp || !m_browser)
        return E_NOINTERFACE;
    return m_browser->QueryInterface(iid, object);
}

HRESULT BandSite::OnFocusChangeIS(IUnknown*, bool setFocus) {
    m_hasFocus = setFocus;
    return S_OK;
}

HRESULT BandSite::QueryStatus(const GUID*, uint32_t, OLECMD*, OLECMDTEXT*) {
    return OLECMDERR_E_NOTSUPPORTED;
}

HRESULT BandSite::Exec(const GUID*, uint32_t, uint32_t, const Variant*, Variant*) {
    return OLECMDERR_E_NOTSUPPORTED;
}

void BandSite::Detach() {
    m_window = 0;
    m_browser.Reset();
}

} // namespace ovra
