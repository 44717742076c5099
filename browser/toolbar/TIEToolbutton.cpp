/*
 * Implements the command-bar button. From its site it takes the input-object site and the command
 * target, and through the target's service provider it takes the window's browser. Every Exec then
 * shows or hides that browser's tool band, depending on whether BrowserBandList records the
 * window's toolbar form as visible.
 */
#include "browser/toolbar/TIEToolbutton.h"

#include "browser/server/ClassCreators.h"
#include "browser/server/OvraClassIds.h"
#include "browser/toolbar/TToolBandForm.h"
#include "browser/windowlist/BrowserBandList.h"
#include "core/browseraccess/BrowserAccess.h"
#include "platform/com/ComError.h"
#include "platform/com/IServiceProvider.h"

namespace ovra {
namespace {

// A static initialiser that sets the creator when the library loads, so that the button's factory
// can make the object; the bool exists only to run the call.
const bool kRegistered = SetClassCreator(CLSID_ToolButton, CreatorOf<TIEToolbutton>());

} // namespace

HRESULT TIEToolbutton::QueryStatus(const GUID*, uint32_t cmdCount, OLECMD* commands, OLECMDTEXT*) {
    // The count is checked before the pointer, so a zero count with a null array gives
    // E_UNEXPECTED.
    if (cmdCount == 0)
        return E_UNEXPECTED;
    if (!commands)
        return E_POINTER;
    // Only the first entry is written; any other entries are left as the caller gave them.
    commands[0].cmdf = OLECMDF_ENABLED;
    return S_OK;
}

HRESULT TIEToolbutton::Exec(const GUID*, uint32_t, uint32_t, const Variant*, Variant*) {
    return GuardedCall([&] {
        // A window whose toolbar was never made or has been closed has no form in its node: shown again.
        bool show = true;
        // A visible form makes the toggle hide the toolbar, and a hidden one makes it show the
        // toolbar.
        if (const auto node = BrowserBandList::Get().FindByBrowser(m_browser.Get()); node && node->ToolBandForm)
            show = !node->ToolBandForm->Visible;
        ShowBrowserBar(m_browser.Get(), CLASS_ToolBand, show);
    });
}

HRESULT TIEToolbutton::SetSite(IUnknown* site) {
    if (!site)
        return S_OK;
    return GuardedCall([&] {
        const ComPtr<IUnknown> given(site);
        ComPtr<IInputObjectSite> inputSite;
        // Both interfaces are required before any member changes, so a site lacking either one
        // leaves the previous site and command target in place.
        CheckHr(given.As(inputSite), "the button site's IInputObjectSite");
        ComPtr<IOleCommandTarget> commandTarget;
        CheckHr(given.As(commandTarget), "the button site's IOleCommandTarget");
        m_site = inputSite;
        m_commandTarget = commandTarget;
        // The browser is cleared before it is looked up, so a failure from here on leaves the new
        // site with no browser.
        m_browser = nullptr;
        ComPtr<IServiceProvider> services;
        // The service provider is taken from the command target rather than from the site pointer
        // itself.
        CheckHr(m_commandTarget.As(services), "the button site's IServiceProvider");
        ComPtr<IWebBrowser2> browser;
        CheckHr(services->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIid, browser.PutVoid()),
                "the button site's browser");
        m_browser = browser;
    });
}

HRESULT TIEToolbutton::GetSite(const IID& iid, void** site) {
    if (!site)
        return E_POINTER;
    *site = nullptr;
    // Before any site has been given, the call answers E_FAIL with *site set to null.
    if (!m_site)
        return E_FAIL;
    return m_site->QueryInterface(iid, site);
}

} // namespace ovra
