#pragma once
// The browser object of a browser window or of one frame in it. Its state (ready state, busy, type, bars)
// belongs to the window; a frame's object shows the frame's document. Once its window is closed every call
// answers E_UNEXPECTED.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/host/IWebBrowser2.h"

namespace ovra {

class BrowserWindow;
class Window;

class WebBrowser final : public ComObject<IWebBrowser2, IConnectionPointContainer, IServiceProvider> {
public:
    // frame: the frame's page window; nullptr for the window's own browser.
    WebBrowser(BrowserWindow& owner, Window* frame);

    // IDispatch: the browser is reached through its typed interface; script callers find no members.
    HRESULT GetIDsOfNames(std::span<const std::string> names, std::span<DISPID> ids) override;
    HRESULT Invoke(DISPID dispId, uint16_t flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* excepInfo,
                   uint32_t* argErr) override;

    // A frame's browser does not navigate on its own: frames load with their page (E_NOTIMPL).
    HRESULT Navigate(const std::string& url, const Variant& flags, const Variant& targetFrameName,
                     const Variant& postData, const Variant& headers) override;
    HRESULT ShowBrowserBar(const Variant& classId, const Variant& show, const Variant& size) override;
    HRESULT Quit() override;
    HRESULT get_ReadyState(READYSTATE* state) override;
    HRESULT get_Busy(bool* busy) override;
    HRESULT get_Document(ComPtr<IUnknown>* document) override;
    HRESULT get_Type(std::string* type) override;
    HRESULT get_LocationURL(std::string* url) override;
    HRESULT get_Visible(bool* visible) override;

    HRESULT FindConnectionPoint(const IID& eventIid, IConnectionPoint** point) override;
    // SID_SWebBrowserApp answers the browser itself.
    HRESULT QueryService(const GUID& service, const IID& iid, void** object) override;

    // Fires a browser event to the sinks advised on this object.
    void FireEvent(DISPID dispId, std::vector<Variant> callOrder);
    // The window is gone: later calls fail.
    void Detach() { m_owner = nullptr; }
    [[nodiscard]] Window* Frame() const { return m_frame; }

private:
    BrowserWindow* m_owner;
    Window* m_frame;
    ConnectionPoints m_points;
    ComPtr<ConnectionPoint> m_events;
};

} // namespace ovra
