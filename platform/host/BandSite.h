#pragma once
// The site the host gives a hosted object (a tool band, an explorer bar, a command-bar button): its parent
// window, the window's browser through QueryService, the focus notifications and the command bar's command
// target. Once the object is let go the site is detached and answers E_FAIL.

#include "platform/com/ComObject.h"
#include "platform/com/IOleCommandTarget.h"
#include "platform/com/IServiceProvider.h"
#include "platform/host/BandInterfaces.h"
#include "platform/host/IWebBrowser2.h"

namespace ovra {

class BandSite final : public ComObject<IOleWindow, IServiceProvider, IInputObjectSite, IOleCommandTarget> {
public:
    BandSite(HWND window, ComPtr<IWebBrowser2> browser);

    HRESULT GetWindow(HWND* wnd) override;
    HRESULT ContextSensitiveHelp(bool enterMode) override;
    HRESULT QueryService(const GUID& service, const IID& iid, void** object) override;
    // Remembers which object holds the focus.
    HRESULT OnFocusChangeIS(IUnknown* object, bool setFocus) override;
    // The command bar knows no commands of its own.
    HRESULT QueryStatus(const GUID* group, uint32_t count, OLECMD* commands, OLECMDTEXT* text) override;
    HRESULT Exec(const GUID* group, uint32_t commandId, uint32_t option, const Variant* in, Variant* out) override;

    void Detach();
    [[nodiscard]] bool HasFocusObject() const { return m_hasFocus; }

private:
    HWND m_window;
    ComPtr<IWebBrowser2> m_browser;
    bool m_hasFocus = false;
};

} // namespace ovra
