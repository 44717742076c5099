/*
 * Provides the automation object that clears stored links from the page's context menu. Its
 * creator is registered during static initialization, and its constructor exposes Unlink under
 * DISPID 201 with one argument. Unlink always takes the window's context element first. It then
 * checks the page window and the current profile. A right-clicked input of a form gets its stored
 * entry marked deleted and its value emptied, while any other target unlinks the whole page.
 */
#include "browser/events/TOvraCom.h"

#include "browser/events/PageFieldEvents.h"
#include "browser/server/ClassCreators.h"
#include "core/PageKeys.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/ValueEncryption.h"
#include "core/WindowContext.h"
#include "core/pagekeys/FormKeys.h"
#include "engine/FillBrowser.h"
#include "engine/FillField.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/com/ComError.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageNode.h"

namespace ovra {
namespace {

// Registration runs during static initialization; the flag itself is otherwise unused.
const bool kRegistered = SetClassCreator(CLASS_OvraCom, CreatorOf<TOvraCom>());

// The right-clicked element when it is an element of the page `doc` shows now; null for an element of a page
// that is gone or no longer shown there.
ComPtr<IHTMLElement> ElementOfPage(ComPtr<IHTMLElement> element, IHTMLDocument2* doc) {
    Element* model = element ? ModelElement(element.Get()) : nullptr;
    // The owner document of the element's model is compared with `doc`, so an element left over
    // from an earlier page gives null. Unlink then takes the page path.
    if (!model || !SameObject(DocumentObject(model->OwnerDocument()).Get(), doc))
        return nullptr;
    return element;
}

// Whether the window's profile is loaded and is the current profile of the settings.
bool WindowHoldsCurrentProfile() {
    const TProfile* profile = ThreadProfile();
    return profile && profile->FLoaded() && profile->FName() == RegReadString("CurrentProfile", kSectionCommon);
}

void UnlinkPage(IHTMLWindow2* window) {
    // The browser is reached through the window's service provider; without it nothing is
    // unlinked.
    const ComPtr<IServiceProvider> services = ComPtr<IHTMLWindow2>(window).As<IServiceProvider>();
    ComPtr<IWebBrowser2> browser;
    if (!services || Failed(services->QueryService(SID_SWebBrowserApp, IWebBrowser2::kIid, browser.PutVoid())) ||
        !browser)
        return;
    (void)FillBrowser(browser.Get(), FillMode::Unlink, "");
}

void UnlinkField(IHTMLDocument2* doc, IHTMLElement* element) {
    const ComPtr<IHTMLElement> form = FindParentForm(element);
    if (!form)
        return; // an input field outside any form is left alone
    std::string url;
    CheckPageCall(doc->get_URL(&url), "URL");
    const std::string address = TrimURL(url);
    const std::string site = GetSiteName(address);
    // The form key joins the trimmed address and the form's action with "|", e.g. "a/b" and "c"
    // give "a/b|c".
    const std::string formKey = address + "|" + GetFormAction(form.Get());
    const std::string fieldKey = MakeFieldKey(element);
    bool stored = false;
    try {
        ChangeWindowQuickForms(ThreadProfile()->View(), [&](QuickFormsFiles& files) {
            const StoredField entry = ReadStoredField(files.Forms(), formKey, fieldKey);
            // An entry counts as stored when it has either a value or a link. The delete marker is
            // written only for such entries.
            stored = !entry.value.empty() || !entry.link.empty();
            if (stored)
                files.Forms().WriteString(formKey, fieldKey + std::string(kDelSuffix), EncryptValue("true", ""));
        });
    } catch (const StaleProfileError& stale) {
        // The user is told why nothing was written, and the field is left unchanged and
        // unannounced.
        TellRecordDropped(stale.what());
        return;
    }
    if (stored)
        (void)FillField(form.Get(), element, "", " ", "");
    // The page value is emptied whether or not an entry was stored.
    CheckPageCall(element->setAttribute("value", Variant(std::string()), 0), "setAttribute(value)");
    NotifyRecorded(site, formKey);
}

} // namespace

TOvraCom::TOvraCom() {
    Members().AddMethod(DISPID_IOvraCom_Unlink, "Unlink", 1, [this](const DispatchTable::Args& args) {
        // A non-object argument is passed as null, which only empties the context element.
        CheckHr(Unlink(args[0].IsObject() ? args[0].ToUnknown().Get() : nullptr), "Unlink");
        return Variant();
    });
}

HRESULT TOvraCom::Unlink(IUnknown* pUnk) {
    const ComPtr<IHTMLElement> context = TakeContextElement(); // consumed, whatever happens below
    if (!pUnk)
        return S_OK;
    return GuardedCall([&] {
        ComPtr<IHTMLWindow2> window;
        // The thrown error becomes the HRESULT that GuardedCall answers.
        if (Failed(pUnk->QueryInterface(IHTMLWindow2::kIid, window.PutVoid())) || !window)
            throw ComError(E_NOINTERFACE, "Unlink: the object given is no page window");
        if (!WindowHoldsCurrentProfile())
            return;
        ComPtr<IHTMLDocument2> doc;
        CheckPageCall(window->get_document(doc.Put()), "document");
        const ComPtr<IHTMLElement> element = doc ? ElementOfPage(context, doc.Get()) : nullptr;
        std::string tag;
        if (element)
            CheckPageCall(element->get_tagName(&tag), "tagName");
        // A null element leaves the tag empty, and a textarea or select also falls to UnlinkPage.
        if (tag != "INPUT")
            UnlinkPage(window.Get());
        else
            UnlinkField(doc.Get(), element.Get());
    });
}

} // namespace ovra
