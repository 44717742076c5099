#pragma once
// TToolBand: the tool band the browser makes for each of its windows. Given its site it creates the toolbar
// window, the window's toolbar form and the two event sinks; asked for its window it registers the toolbar
// for the product's notifications and in BrowserBandList; shown or hidden it switches the sinks and closes
// the explorer bars; closed it takes all of it down.
//
//   created --SetSite ok--> sited --GetWindow--> registered --ShowDW--> shown/hidden --CloseDW--> closed

#include "browser/server/OvraClassIds.h"
#include "browser/toolbar/ToolBandSink.h"
#include "platform/com/ComObject.h"
#include "platform/host/BandInterfaces.h"
#include "platform/host/IWebBrowser2.h"

#include <memory>

namespace ovra {

class TToolBandForm;

// Marks the add-on's tool band; no members of its own.
struct IToolBand : IUnknown {
    static constexpr IID kIid = IID_IToolBand;
    using Base = IUnknown;
};

class TToolBand final : public ComObject<IPersistStream, IObjectWithSite, IDeskBand, IToolBand> {
public:
    TToolBand() = default;
    ~TToolBand() override;

    // IPersistStream: the band keeps no state.
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, bool) override { return E_NOTIMPL; }
    HRESULT GetSizeMax(uint64_t*) override { return E_NOTIMPL; }

    // IObjectWithSite
    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(const IID& iid, void** site) override;

    // IDeskBand with IOleWindow and IDockingWindow
    HRESULT GetWindow(HWND* wnd) override;
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    HRESULT ShowDW(bool show) override;
    HRESULT CloseDW(uint32_t reserved) override;
    HRESULT ResizeBorderDW(const void*, IUnknown*, bool) override { return E_NOTIMPL; }
    HRESULT GetBandInfo(uint32_t bandId, uint32_t viewMode, DESKBANDINFO* info) override;

private:
    bool InitToolbarWindow();
    void SetBandVisible(bool show);
    void ReleaseSinks();

    ComPtr<IInputObjectSite> m_site;
    HWND m_parentWnd = 0;
    std::shared_ptr<ToolBandSink> m_sink;
    ComPtr<IWebBrowser2> m_browser;
    HWND m_toolbarWnd = 0;
    // The window whose procedure the toolbar replaced: the site's, kept when the site goes before CloseDW.
    HWND m_hookedWnd = 0;
    std::shared_ptr<TToolBandForm> m_form;
};

} // namespace ovra
