/*
 * Implements the tool band of one browser window. SetSite takes the parent window from the site,
 * creates the toolbar and hooks the parent's window procedure. It then gets the browser, builds
 * the toolbar form, makes it the thread's form, and creates a browser-event sink that carries a
 * page sink. GetWindow registers the toolbar window and ties the thread's form to the browser in
 * BrowserBandList. ShowDW shows or hides the window, enables or disables the sinks and, when
 * hiding, closes both explorer bars. CloseDW restores the parent's procedure, destroys the
 * toolbar, drops the sinks and releases the form.
 */
#include "browser/toolbar/TToolBand.h"

#include "browser/server/ClassCreators.h"
#include "browser/toolbar/TToolBandForm.h"
#include "browser/toolbar/ToolbarWindow.h"
#include "browser/toolbar/ToolbarWndProcs.h"
#include "browser/visualstyles/ThemeContext.h"
#include "browser/windowlist/BrowserBandList.h"
#include "browser/windowlist/ThreadVariables.h"
#include "core/Settings.h"
#include "core/browseraccess/BrowserAccess.h"
#include "platform/com/ComError.h"
#include "platform/window/Window.h"

#include <string>

namespace ovra {
namespace {

// Sets the tool band's creator when the library loads; the bool exists only to run the call.
const bool kRegistered = SetClassCreator(CLASS_ToolBand, CreatorOf<TToolBand>());

} // namespace

TToolBand::~TToolBand() {
    // A band let go without CloseDW (a host that failed half-way) still leaves no sink advised.
    ReleaseSinks();
}

HRESULT TToolBand::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLASS_ToolBand;
    return S_OK;
}

bool TToolBand::InitToolbarWindow() {
    // Refuses when there is no parent window or a toolbar already exists. A second SetSite before
    // CloseDW therefore fails without making a second toolbar.
    if (m_parentWnd == 0 || m_toolbarWnd != 0)
        return false;
    m_toolbarWnd = CreateToolbar(m_parentWnd);
    if (m_toolbarWnd == 0)
        return false;
    // The hooked window is kept apart from m_parentWnd because every SetSite clears m_parentWnd,
    // while CloseDW must restore the procedure on this same window.
    m_hookedWnd = m_parentWnd;
    // The parent's previous procedure is saved with SetSavedParentWndProc, and CloseDW puts it
    // back.
    SetSavedParentWndProc(SetWindowProc(m_hookedWnd, InCurrentWindowContext(&BandParentWndProc)));
    return true;
}

HRESULT TToolBand::SetSite(IUnknown* site) {
    return GuardedCall([&]() -> HRESULT {
        // Cleared first, so every failing path below leaves the band without a site, and GetSite
        // then answers E_FAIL.
        m_site = nullptr;
        m_parentWnd = 0;
        // Unlike the button, a nil site fails here; the previous site has already been dropped
        // above.
        if (!site)
            return E_FAIL;
        ComPtr<IOleWindow> window;
        if (Failed(ComPtr<IUnknown>(site).As(window)) || Failed(window->GetWindow(&m_parentWnd))) {
            m_parentWnd = 0;
            return E_FAIL;
        }
        // The toolbar is made, and everything below runs, in the library's visual-styles context.
        const ThemeContextScope themed;
        if (m_parentWnd == 0 || !InitToolbarWindow())
            return E_FAIL;
        ComPtr<IInputObjectSite> inputSite;
        // A failure from here on leaves the toolbar made and hooked. CloseDW still takes it down,
        // because it checks only IsWindow.
        CheckHr(ComPtr<IUnknown>(site).As(inputSite), "the band site's IInputObjectSite");
        m_site = inputSite;
        m_browser = nullptr;
        ComPtr<IServiceProvider> services;
        CheckHr(ComPtr<IUnknown>(site).As(services), "the band site's IServiceProvider");
        ComPtr<IWebBrowser2> browser;
        // A call that succeeds but gives a null browser is also treated as failure.
        if (Failed(services->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIid, browser.PutVoid())) || !browser)
            return E_FAIL;
        m_browser = browser;

        m_form = std::make_shared<TToolBandForm>();
        SetThreadToolBandForm(m_form.get());
        // ToolbarWnd must be set before Init, because Init reads the toolbar control from it and
        // replaces its window procedure.
        m_form->ToolbarWnd = m_toolbarWnd;
        m_form->Browser = m_browser;
        m_form->Init();
        // Any earlier sinks are unadvised first, so only one pair is ever advised for the band.
        ReleaseSinks();
        // MakeToolBandSink may answer null, and then the band has no sinks at all. The page sink
        // is only attached here; SetBandVisible connects it on the first show.
        m_sink = MakeToolBandSink(m_browser.Get());
        if (m_sink) {
            m_sink->Connect(ToolBandSink::Mode::BrowserEvents);
            m_sink->SetPageSink(MakeToolBandSink(m_browser.Get()));
        }
        return S_OK;
    });
}

HRESULT TToolBand::GetSite(const IID& iid, void** site) {
    if (!site)
        return E_POINTER;
    *site = nullptr;
    if (!m_site)
        return E_FAIL;
    return m_site->QueryInterface(iid, site);
}

HRESULT TToolBand::GetWindow(HWND* wnd) {
    return GuardedCall([&]() -> HRESULT {
        // Without a toolbar the call answers S_FALSE before the pointer is checked, and *wnd is
        // left untouched.
        if (m_toolbarWnd == 0)
            return S_FALSE;
        if (!wnd)
            return E_POINTER;
        *wnd = m_toolbarWnd;
        RegisterBandWindow(m_toolbarWnd, 1);
        // This ties the thread's current form, which is not necessarily m_form, and it does so on
        // every call.
        BrowserBandList::Get().SetToolBandForm(m_browser.Get(), ThreadToolBandForm());
        return S_OK;
    });
}

HRESULT TToolBand::GetBandInfo(uint32_t, uint32_t, DESKBANDINFO* info) {
    if (!info)
        return E_POINTER;
    return GuardedCall([&] {
        const ToolbarControl* control = ToolbarControlOf(m_toolbarWnd);
        // Without a toolbar control, both the full size and the actual width are 0.
        const UiSize full = control ? control->GetMaxSize() : UiSize{};
        // Without a form (a SetSite that failed) the toolbar control, if any, gives the height.
        const int32_t height = m_form ? m_form->ButtonHeight : control ? control->GetButtonSize().cy : 0;
        if (info->dwMask & DBIM_MINSIZE)
            info->ptMinSize = {90, height};
        if (info->dwMask & DBIM_MAXSIZE)
            info->ptMaxSize = {-1, height};
        if (info->dwMask & DBIM_INTEGRAL)
            info->ptIntegral = {1, 1};
        if (info->dwMask & DBIM_ACTUAL)
            info->ptActual = {full.cx, 0};
        if (info->dwMask & DBIM_MODEFLAGS)
            info->dwModeFlags = DBIMF_USECHEVRON | DBIMF_BREAK;
        // Both flags are removed from the mask because the band fills neither the background
        // colour nor the title.
        info->dwMask &= ~(DBIM_BKCOLOR | DBIM_TITLE);
    });
}

HRESULT TToolBand::ShowDW(bool show) {
    return GuardedCall([&] {
        if (m_toolbarWnd != 0)
            (void)ShowWindow(m_toolbarWnd, show ? SW_SHOW : SW_HIDE);
        // The sinks and the form's flag are switched even when there is no toolbar window.
        SetBandVisible(show);
    });
}

void TToolBand::SetBandVisible(bool show) {
    // Hiding the toolbar also closes both explorer bars of the window.
    if (!show && m_browser) {
        ShowBrowserBar(m_browser.Get(), CLSID_LinkingBar, false);
        ShowBrowserBar(m_browser.Get(), CLSID_QuickFormsBar, false);
    }
    if (m_sink) {
        // A cookie of -1 is taken to mean the sink is not advised, so an unadvised sink stays
        // disabled even while the band is shown.
        m_sink->SetEnabled(show && m_sink->Cookie() != -1);
        if (const auto page = m_sink->PageSink()) {
            // The page sink is connected lazily on the first show. After that, hiding only
            // disables it and does not unadvise it.
            if (show && page->Cookie() == -1)
                page->Connect(ToolBandSink::Mode::PageFields);
            page->SetEnabled(show && page->Cookie() != -1);
        }
    }
    if (m_form)
        m_form->Visible = show;
}

void TToolBand::ReleaseSinks() {
    if (!m_sink)
        return;
    // The page sink hangs off the browser sink, so it is unadvised and detached before the browser
    // sink.
    if (const auto page = m_sink->PageSink()) {
        page->Disconnect();
        m_sink->SetPageSink(nullptr);
    }
    m_sink->Disconnect();
    m_sink = nullptr;
}

HRESULT TToolBand::CloseDW(uint32_t) {
    return GuardedCall([&] {
        // When the window no longer exists, restoring the procedure and destroying the toolbar are
        // skipped, but the handle is still zeroed below.
        if (IsWindow(m_toolbarWnd)) {
            (void)SetWindowProc(m_hookedWnd, SavedParentWndProc());
            SetSavedParentWndProc(nullptr);
            // The band window is unregistered under the handle written as a decimal string.
            UnregisterBandWindow(std::to_string(m_toolbarWnd));
            DestroyToolbar(m_toolbarWnd);
        }
        m_toolbarWnd = 0;
        // The browser keeps references to advised sinks: unadvised and let go here, none outlives the band.
        ReleaseSinks();
        if (m_form) {
            // The list entry is cleared before the release. ReleaseToolBandForm may put off Done
            // while a ToolbarCall is running, and it empties m_form.
            BrowserBandList::Get().SetToolBandForm(m_browser.Get(), nullptr);
            ReleaseToolBandForm(m_form);
        }
    });
}

} // namespace ovra
