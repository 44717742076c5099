/*
 * Gives a browser window, or one frame of its page, a browser object that add-ons reach through
 * COM-style calls. A frame object answers its document, URL and type from its own Window and does
 * not navigate. ReadyState, Busy and Visible always come from the whole window. Methods that need
 * the window return E_UNEXPECTED when the owner pointer is null.
 */
#include "platform/host/WebBrowser.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserWindow.h"

namespace ovra {

WebBrowser::WebBrowser(BrowserWindow& owner, Window* frame)
    : m_owner(&owner), m_frame(frame), m_events(m_points.Add(DIID_DWebBrowserEvents2)) {}

HRESULT WebBrowser::GetIDsOfNames(std::span<const std::string> names, std::span<DISPID> ids) {
    if (names.size() != ids.size())
        return E_INVALIDARG;
    // Late binding knows no names here: every id is set to DISPID_UNKNOWN, and spans of different
    // sizes are refused before anything is written.
    for (auto& id : ids)
        id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT WebBrowser::Invoke(DISPID, uint16_t, const DISPPARAMS&, Variant*, EXCEPINFO*, uint32_t*) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT WebBrowser::Navigate(const std::string& url, const Variant&, const Variant&, const Variant&, const Variant&) {
    if (!m_owner)
        return E_UNEXPECTED;
    // A frame's object answers E_NOTIMPL here, so only the top object navigates the window; the
    // other navigation arguments are ignored.
    if (m_frame)
        return E_NOTIMPL;
    m_owner->Navigate(url);
    return S_OK;
}

HRESULT WebBrowser::ShowBrowserBar(const Variant& classId, const Variant& show, const Variant&) {
    if (!m_owner)
        return E_UNEXPECTED;
    return GuardedCall([&] {
        const auto clsid = GuidFromString(classId.ToText());
        if (!clsid)
            return E_INVALIDARG;
        return m_owner->ShowBrowserBar(*clsid, show.ToBool());
    });
}

HRESULT WebBrowser::Quit() {
    if (!m_owner)
        return E_UNEXPECTED;
    m_owner->Quit();
    return S_OK;
}

HRESULT WebBrowser::get_ReadyState(READYSTATE* state) {
    if (!state)
        return E_POINTER;
    if (!m_owner)
        return E_UNEXPECTED;
    *state = m_owner->ReadyState();
    return S_OK;
}

HRESULT WebBrowser::get_Busy(bool* busy) {
    if (!busy)
        return E_POINTER;
    if (!m_owner)
        return E_UNEXPECTED;
    *busy = m_owner->Busy();
    return S_OK;
}

HRESULT WebBrowser::get_Document(ComPtr<IUnknown>* document) {
    if (!document)
        return E_POINTER;
    // The out pointer is emptied first, so a failure leaves it null. A window without a page also
    // leaves it null but still returns S_OK.
    document->Reset();
    if (!m_owner)
        return E_UNEXPECTED;
    Window* page = m_frame ? m_frame : m_owner->Page();
    if (!page)
        return S_OK;
    *document = ComPtr<IUnknown>(DocumentObject(page->GetDocument()));
    return S_OK;
}

HRESULT WebBrowser::get_Type(std::string* type) {
    if (!type)
        return E_POINTER;
    if (!m_owner)
        return E_UNEXPECTED;
    *type = m_frame ? std::string("HTML Document") : m_owner->Type();
    return S_OK;
}

HRESULT WebBrowser::get_LocationURL(std::string* url) {
    if (!url)
        return E_POINTER;
    if (!m_owner)
        return E_UNEXPECTED;
    *url = m_frame ? m_frame->GetDocument().Url() : m_owner->LocationURL();
    return S_OK;
}

HRESULT WebBrowser::get_Visible(bool* visible) {
    if (!visible)
        return E_POINTER;
    if (!m_owner)
        return E_UNEXPECTED;
    *visible = m_owner->Visible();
    return S_OK;
}

HRESULT WebBrowser::FindConnectionPoint(const IID& eventIid, IConnectionPoint** point) {
    return m_points.Find(eventIid, point);
}

HRESULT WebBrowser::QueryService(const GUID& service, const IID& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Only the web browser application service is offered, and this object answers it itself, so
    // asking through a frame's object hands out that frame object's own interfaces.
    if (service != SID_SWebBrowserApp)
        return E_NOINTERFACE;
    return QueryInterface(iid, object);
}

void WebBrowser::FireEvent(DISPID dispId, std::vector<Variant> callOrder) {
    m_events->Fire(dispId, MakeDispParams(std::move(callOrder)));
}

} // namespace ovra
