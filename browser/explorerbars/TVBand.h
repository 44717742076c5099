#pragma once
// The explorer-bar objects TVBandLinks and TVBandForms: twins that differ only in their BarTraits. The
// browser makes one when it shows the bar in a window; its first GetWindow makes the bar's form as a child
// of the site's window, enters the form's window under Band (so the product's notifications reach it) and
// into the browser window's BrowserBandList node, so the toolbar and the page code find it.
//
//   created --SetSite--> sited --GetWindow--> with form --ShowDW--> shown/hidden --CloseDW--> closed
//
// Every method answers an HRESULT and lets no exception out.

#include "browser/explorerbars/BarWindow.h"
#include "platform/com/ComObject.h"
#include "platform/com/Guid.h"

#include <functional>
#include <memory>
#include <string>

namespace ovra {

struct BarTraits {
    CLSID classId;
    std::string title; // factory description and band title
    int32_t bandKind;  // 2 Linking bar, 3 QuickForms bar
    // Makes the bar's form as a child of `parent`.
    std::function<std::unique_ptr<BarWindow>(HWND parent)> makeForm;
    // Fills (form) or clears (nullptr) the bar's slot of the browser's BrowserBandList node.
    std::function<void(IUnknown* browser, BarWindow* form)> setSlot;
};

class TVBand : public ComObject<IInputObject, IPersistStreamInit, IObjectWithSite, IDeskBand> {
public:
    // IInputObject
    HRESULT UIActivateIO(bool activate, const MSG* msg) override;
    HRESULT HasFocusIO() override;
    HRESULT TranslateAcceleratorIO(const MSG* msg) override;
    // IPersistStreamInit: the bars keep no state from one run of the browser to the next.
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(IStream*) override { return S_OK; }
    HRESULT Save(IStream*, bool) override { return S_OK; }
    HRESULT GetSizeMax(uint64_t*) override { return E_NOTIMPL; }
    HRESULT InitNew() override { return E_NOTIMPL; }
    // IObjectWithSite
    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(const IID& iid, void** site) override;
    // IDeskBand
    HRESULT GetWindow(HWND* wnd) override;
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    HRESULT ShowDW(bool show) override;
    HRESULT CloseDW(uint32_t reserved) override;
    HRESULT ResizeBorderDW(const void*, IUnknown*, bool) override { return E_NOTIMPL; }
    HRESULT GetBandInfo(uint32_t bandId, uint32_t viewMode, DESKBANDINFO* info) override;

    [[nodiscard]] BarWindow* Form() const { return m_form.get(); }

protected:
    explicit TVBand(BarTraits traits);
    ~TVBand() override;

private:
    BarTraits m_traits;
    bool m_active = false;
    HWND m_siteWnd = 0;
    ComPtr<IInputObjectSite> m_site;
    ComPtr<IWebBrowser2> m_browser;
    std::unique_ptr<BarWindow> m_form;
};

} // namespace ovra
