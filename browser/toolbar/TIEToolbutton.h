#pragma once
// TIEToolbutton: the object behind the add-on's command-bar button and tools-menu item. Every command shows
// the window's toolbar, or hides it while it is shown (and with it both explorer bars).

#include "platform/com/ComObject.h"
#include "platform/com/IOleCommandTarget.h"
#include "platform/host/BandInterfaces.h"
#include "platform/host/IWebBrowser2.h"

namespace ovra {

class TIEToolbutton final : public ComObject<IOleCommandTarget, IObjectWithSite> {
public:
    // E_UNEXPECTED for no commands, E_POINTER for no command array; otherwise the first command is enabled.
    HRESULT QueryStatus(const GUID* group, uint32_t cmdCount, OLECMD* commands, OLECMDTEXT* cmdText) override;
    // Toggles the toolbar, whatever the command.
    HRESULT Exec(const GUID* group, uint32_t cmdId, uint32_t cmdExecOpt, const Variant* in, Variant* out) override;

    // A nil site keeps the references until the object goes.
    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(const IID& iid, void** site) override;

private:
    ComPtr<IInputObjectSite> m_site;
    ComPtr<IOleCommandTarget> m_commandTarget;
    ComPtr<IWebBrowser2> m_browser;
};

} // namespace ovra
