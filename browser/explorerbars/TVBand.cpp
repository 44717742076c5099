/*
 * Implements the explorer-bar band that hosts a bar's form. SetSite captures the site, its window
 * and the browser. The first GetWindow makes the form in the visual-styles context, registers its
 * window and fills the browser's bar slot. ShowDW shows or hides the form and sets the focus flag.
 * CloseDW, which the destructor also calls, undoes the registration and frees the form. Each
 * method that could raise runs inside GuardedCall.
 */
#include "browser/explorerbars/TVBand.h"

#include "browser/visualstyles/ThemeContext.h"
#include "core/Settings.h"
#include "platform/com/ComError.h"
#include "platform/com/IServiceProvider.h"
#include "platform/window/Window.h"

namespace ovra {

namespace {

constexpr uintptr_t VK_TAB = 9;
// The size the forms are designed in, answered before a form exists.
constexpr int kDesignWidth = 238;
constexpr int kDesignHeight = 587;

} // namespace

TVBand::TVBand(BarTraits traits) : m_traits(std::move(traits)) {}

TVBand::~TVBand() {
    (void)CloseDW(0);
}

HRESULT TVBand::UIActivateIO(bool activate, const MSG*) {
    return GuardedCall([&] {
        // This flag is what HasFocusIO reports.
        m_active = activate;
        if (activate && m_form)
            m_form->Focus();
        return S_OK;
    });
}

HRESULT TVBand::HasFocusIO() {
    return m_active ? S_OK : S_FALSE;
}

HRESULT TVBand::TranslateAcceleratorIO(const MSG* msg) {
    return GuardedCall([&] {
        if (!msg)
            return HRESULT(E_POINTER);
        // Tab goes back to the browser, which moves the focus on.
        if (msg->wParam == VK_TAB)
            return S_FALSE;
        if (m_form)
            m_form->DispatchKey(*msg);
        return S_OK;
    });
}

HRESULT TVBand::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = m_traits.classId;
    return S_OK;
}

HRESULT TVBand::SetSite(IUnknown* site) {
    return GuardedCall([&] {
        if (!site)
            return S_OK;
        ComPtr<IInputObjectSite> inputSite;
        ComPtr<IOleWindow> window;
        ComPtr<IServiceProvider> services;
        HRESULT hr = site->QueryInterface(IInputObjectSite::kIid, inputSite.PutVoid());
        if (Succeeded(hr))
            hr = site->QueryInterface(IOleWindow::kIid, window.PutVoid());
        if (Succeeded(hr))
            hr = site->QueryInterface(IServiceProvider::kIid, services.PutVoid());
        HWND siteWnd = 0;
        if (Succeeded(hr))
            hr = window->GetWindow(&siteWnd);
        // The members are assigned only after every query has succeeded, so a failing site leaves
        // the previous state intact.
        if (Failed(hr))
            return hr;
        m_site = inputSite;
        m_siteWnd = siteWnd;
        // Resetting the browser first means a failed QueryService leaves it null rather than the
        // old browser.
        m_browser.Reset();
        return services->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIid, m_browser.PutVoid());
    });
}

HRESULT TVBand::GetSite(const IID& iid, void** site) {
    if (!site)
        return E_POINTER;
    *site = nullptr;
    if (!m_site)
        return E_FAIL;
    return m_site->QueryInterface(iid, site);
}

HRESULT TVBand::GetWindow(HWND* wnd) {
    return GuardedCall([&] {
        if (!wnd)
            return E_POINTER;
        if (!m_form) {
            // The form is made in the add-on's visual-styles context.
            ThemeContextScope themed;
            auto form = m_traits.makeForm(m_siteWnd);
            form->SetBrowser(m_browser);
            RegisterBandWindow(form->Handle(), m_traits.bandKind);
            m_traits.setSlot(m_browser.Get(), form.get());
            // The form is stored last, so if making or registering it throws, m_form stays null
            // and the next GetWindow tries again.
            m_form = std::move(form);
        }
        *wnd = m_form->Handle();
        return S_OK;
    });
}

HRESULT TVBand::ShowDW(bool show) {
    return GuardedCall([&] {
        if (m_form) {
            (void)ShowWindow(m_form->Handle(), show ? SW_SHOW : SW_HIDE);
            m_form->SetBandVisible(show);
        }
        // The flag follows `show` even while no form exists.
        m_active = show;
        return S_OK;
    });
}

HRESULT TVBand::CloseDW(uint32_t) {
    return GuardedCall([&] {
        (void)ShowDW(false);
        if (m_form) {
            UnregisterBandWindow(std::to_string(m_form->Handle()));
            m_traits.setSlot(m_browser.Get(), nullptr);
            m_form.reset();
        }
        return S_OK;
    });
}

HRESULT TVBand::GetBandInfo(uint32_t, uint32_t, DESKBANDINFO* info) {
    return GuardedCall([&] {
        if (!info)
            return E_POINTER;
        // Before a form exists the design size is used, so the answer is ptMinSize {-1,238} and
        // ptActual {587,238}.
        const int width = m_form ? m_form->Width() : kDesignWidth;
        const int height = m_form ? m_form->Height() : kDesignHeight;
        if (info->dwMask & DBIM_MINSIZE)
            info->ptMinSize = {-1, width};
        if (info->dwMask & DBIM_MAXSIZE)
            info->ptMaxSize = {-1, -1};
        if (info->dwMask & DBIM_INTEGRAL)
            info->ptIntegral = {1, 1};
        if (info->dwMask & DBIM_ACTUAL)
            info->ptActual = {height, width};
        if (info->dwMask & DBIM_MODEFLAGS)
            info->dwModeFlags = DBIMF_VARIABLEHEIGHT;
        // With the background-color bit removed from the mask, the host paints its default
        // background.
        info->dwMask &= ~DBIM_BKCOLOR;
        if (info->dwMask & DBIM_TITLE)
            info->wszTitle = std::u16string(m_traits.title.begin(), m_traits.title.end());
        return S_OK;
    });
}

} // namespace ovra
