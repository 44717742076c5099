// The browser events of the browser sink: BeforeNavigate2 tells the QuickForms bar the site being opened,
// DocumentComplete connects the page sink to the new page and fills its stored forms when AutoFill is on.

#include "browser/events/TEventSink.h"

#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/toolbar/TToolBandForm.h"
#include "browser/windowlist/ThreadVariables.h"
#include "core/PageKeys.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/ValueEncryption.h"
#include "core/WindowContext.h"
#include "core/browseraccess/BrowserAccess.h"
#include "core/pagekeys/FormKeys.h"
#include "engine/PageFillState.h"
#include "engine/QuickFormsStore.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

namespace ovra {
namespace {

// The window's QuickForms bar form, or null when the window has none.
TVBandFormsForm* FormsBar() {
    TToolBandForm* toolbar = ThreadToolBandForm();
    return toolbar && toolbar->FindFormsForm() ? toolbar->FormsForm : nullptr;
}

const Variant* Argument(const DISPPARAMS& params, const std::vector<size_t>& map, size_t k) {
    return k < map.size() ? &params.rgvarg[map[k]] : nullptr;
}

std::string AddressArgument(const DISPPARAMS& params, const std::vector<size_t>& map) {
    const Variant* address = Argument(params, map, 1);
    return address && !address->IsNull() && !address->IsEmpty() ? address->ToText() : std::string();
}

// 1: the event is the window's own; 0: a frame's; -1: it cannot be told.
int ConcernsTopLevel(IWebBrowser2* browser, const DISPPARAMS& params, const std::vector<size_t>& map) {
    const Variant* about = Argument(params, map, 0);
    const ComPtr<IUnknown> aboutIdentity =
        about && about->IsObject() ? IdentityOf(about->ToUnknown().Get()) : ComPtr<IUnknown>();
    const ComPtr<IUnknown> ownIdentity = IdentityOf(browser);
    if (!aboutIdentity || !ownIdentity)
        return -1;
    return aboutIdentity == ownIdentity ? 1 : 0;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ')
        ++start;
    return text.substr(start);
}

// The automatic fill of one page event: asks for the profile's password at most once, and never in a
// window that is not shown.
class AutomaticFill {
public:
    AutomaticFill(TToolBandForm& toolbar, IWebBrowser2* browser) : m_toolbar(toolbar) {
        bool visible = true;
        m_hidden = Succeeded(browser->get_Visible(&visible)) && !visible;
    }

    // FillForm's count; 0 without a fill when it would ask again or in a hidden window.
    int Fill(std::string_view formKey) {
        const bool wouldAsk = WouldPrepare();
        if (wouldAsk && (m_hidden || m_prepared))
            return 0;
        m_prepared = m_prepared || wouldAsk;
        const AutomaticFillScope scope;
        return m_toolbar.FillForm(true, true, formKey);
    }

private:
    // FillForm loads the current profile first (and may ask for its password) unless the window holds it.
    static bool WouldPrepare() {
        const TProfile* profile = ThreadProfile();
        return !(profile && profile->FLoaded() && profile->FName() == RegReadString("CurrentProfile", kSectionCommon));
    }

    TToolBandForm& m_toolbar;
    bool m_hidden = false;
    bool m_prepared = false;
};

// The stored form of the same site and action whose entries fill a page form that has none of its own: only
// one stored under the page's own origin (scheme, host and port), so a page never receives what was stored
// for another site that shares its site key.
void FillFromSiteForms(AutomaticFill& fill, const std::string& profile, const std::string& site,
                       const std::string& formKey, const std::string& pageOrigin) {
    const MemIniFile sites(SitesFileName(profile));
    for (const auto& [key, value] : sites.ReadSectionValues(site)) {
        if (!IsFormEntryKey(key))
            continue;
        const std::string stored = DecryptValue(value, "");
        if (FormActionOfKey(formKey) != FormActionOfKey(stored))
            continue;
        const std::string storedAddress = stored.substr(0, stored.find('|'));
        if (pageOrigin.empty() || AddressOrigin(storedAddress) != pageOrigin)
            continue;
        if (fill.Fill(stored) > 0)
            return;
    }
}

} // namespace

HRESULT TEventSink::BeforeNavigate2(const DISPPARAMS& params, const std::vector<size_t>& map) {
    if (ConcernsTopLevel(m_browser.Get(), params, map) == 0)
        return DISP_E_MEMBERNOTFOUND;
    if (TVBandFormsForm* bar = FormsBar())
        bar->MarkCurrentPage("", GetSiteName(AddressArgument(params, map)), false);
    return S_OK;
}

HRESULT TEventSink::DocumentComplete(const DISPPARAMS& params, const std::vector<size_t>& map) {
    if (ConcernsTopLevel(m_browser.Get(), params, map) != 1)
        return DISP_E_MEMBERNOTFOUND;
    ComPtr<IHTMLDocument2> doc;
    if (Trimmed(AddressArgument(params, map)).empty() || !GetHtmlDocument(m_browser.Get(), doc))
        return S_OK;
    if (m_pageSink)
        m_pageSink->Connect(SinkMode::Page);

    ComPtr<IHTMLElementCollection> forms;
    CheckPageCall(doc->get_forms(forms.Put()), "forms");
    int32_t formCount = 0;
    if (forms)
        CheckPageCall(forms->get_length(&formCount), "forms.length");
    bool marked = false;
    TProfile* profile = ThreadProfile();
    TToolBandForm* toolbar = ThreadToolBandForm();
    if (RegReadInteger("AutoFill", kSectionCommon) > 0 && profile && profile->FLoaded() && formCount > 0 && toolbar) {
        const ToolbarCall call; // the fills below may ask for a password: the toolbar stays while they run
        AutomaticFill fill(*toolbar, m_browser.Get());
        std::string address;
        CheckPageCall(doc->get_URL(&address), "URL");
        const std::string profileName = profile->FName();
        const MemIniFile stored(FormsFileName(profileName));
        const std::string site = GetSiteName(address);
        const std::string pageOrigin = AddressOrigin(TrimURL(address));
        for (int32_t i = 0; i < formCount; ++i) {
            ComPtr<IHTMLElement> form;
            CheckPageCall(forms->item(i, form.Put()), "forms.item");
            if (!form)
                continue;
            const std::string formKey = MakeFormKey(address, form.Get());
            if (stored.SectionExists(formKey)) {
                if (TVBandFormsForm* bar = FormsBar()) {
                    bar->MarkCurrentPage(formKey, site, i > 0);
                    marked = true;
                }
                fill.Fill("");
            } else {
                FillFromSiteForms(fill, profileName, site, formKey, pageOrigin);
            }
        }
    }
    if (!marked)
        if (TVBandFormsForm* bar = FormsBar())
            bar->MarkCurrentPage("", "", false);
    return S_OK;
}

} // namespace ovra
