/*
 * Handles the page events that the page sink passes on. Focus, key-up, cut and paste track the
 * field being edited; blur, drop and submit record field values into the loaded profile through
 * the form-recording engine; a context menu remembers its element. The edited and context elements
 * live in a per-window slot, so each browser window tracks its own. After a record that was not
 * disabled, refused or dropped, the field is coloured as linked and the QuickForms bar is told
 * which site or form to reload. A blur records only when the value differs from the one captured
 * at focus.
 */
#include "browser/events/PageFieldEvents.h"

#include "browser/dragdrop/DraggedKey.h"
#include "browser/toolbar/TToolBandForm.h"
#include "browser/windowlist/ThreadVariables.h"
#include "core/ColorRoutines.h"
#include "core/Notify.h"
#include "core/PageKeys.h"
#include "core/RC6.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "core/browseraccess/BrowserAccess.h"
#include "core/browseraccess/SiteIcons.h"
#include "core/pagekeys/FormKeys.h"
#include "engine/FormRecording.h"
#include "engine/PageFillState.h"
#include "platform/dom/HtmlEventIds.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/MessageBox.h"

#include <iostream>
#include <memory>
#include <optional>

namespace ovra {
namespace {

// Sites and form keys longer than this make NotifyRecorded ask for a coarser refresh.
constexpr size_t kRecordTextLimit = 255;

// current is the field being edited, null again after each blur, drop or submit; context is the
// element of the last context menu.
struct PageRecordingState {
    ComPtr<IHTMLElement> current;
    ComPtr<IHTMLElement> context;
};

// The slot is created on first use in the window's context, so callers never get a null state.
PageRecordingState& State() {
    WindowContext& context = CurrentWindowContext();
    if (!context.Slot<PageRecordingState>())
        context.SetSlot(std::make_unique<PageRecordingState>());
    return *context.Slot<PageRecordingState>();
}

std::string Attribute(IHTMLElement* element, const std::string& name) {
    Variant value;
    // A null or empty variant reads as an empty string. A failed call is passed to CheckPageCall
    // with the attribute's name.
    CheckPageCall(element->getAttribute(name, 0, &value), "getAttribute(" + name + ")");
    return value.IsNull() || value.IsEmpty() ? std::string() : value.ToText();
}

std::string LowerType(IHTMLElement* element) {
    return AnsiLowerCase(Attribute(element, "type"));
}

// What a field holds, as recorded: the selected option's text of a list, "True"/"False" of a box or radio
// button, the value of anything else.
std::string ValueText(IHTMLElement* element, const std::string& type) {
    // Any type that begins with select is read through the list interface. An element without that
    // interface falls back to its value attribute.
    if (type.starts_with("select")) {
        const ComPtr<IHTMLSelectElement> list = ComPtr<IHTMLElement>(element).As<IHTMLSelectElement>();
        if (!list)
            return Attribute(element, "value");
        int32_t index = -1;
        CheckPageCall(list->get_selectedIndex(&index), "selectedIndex");
        // No selection (index -1) records an empty value.
        if (index < 0)
            return {};
        ComPtr<IHTMLOptionElement> option;
        CheckPageCall(list->item(index, option.Put()), "options.item");
        std::string text;
        if (option)
            CheckPageCall(option->get_text(&text), "option.text");
        return text;
    }
    if (type == "checkbox" || type == "radio") {
        Variant checked;
        CheckPageCall(element->getAttribute("checked", 0, &checked), "getAttribute(checked)");
        // The checked attribute, not the value, decides the text, so the record holds "True" or
        // "False".
        return checked.ToBool() ? "True" : "False";
    }
    return Attribute(element, "value");
}

std::string DocumentUrl(IHTMLDocument2* doc) {
    std::string url;
    CheckPageCall(doc->get_URL(&url), "URL");
    return url;
}

RecordedForm FormOf(IHTMLDocument2* doc, IHTMLElement* form) {
    const std::string url = DocumentUrl(doc);
    std::string title;
    CheckPageCall(doc->get_title(&title), "title");
    // Gives the site name, form key, title and address; all come from the document's URL except
    // the title.
    return {GetSiteName(url), MakeFormKey(url, form), title, url};
}

SiteIconFetch IconOf(IHTMLDocument2* doc) {
    // The lambda holds only the raw document pointer and takes no reference of its own.
    return [doc] { return GetFavicon(doc); };
}

// A missing window, event object or source element each throws, which ends the handling of that
// event.
ComPtr<IHTMLElement> EventElement(IHTMLDocument2* doc) {
    ComPtr<IHTMLWindow2> window;
    CheckPageCall(doc->get_parentWindow(window.Put()), "parentWindow");
    if (!window)
        throw std::runtime_error("the page has no window");
    ComPtr<IHTMLEventObj> event;
    CheckPageCall(window->get_event(event.Put()), "event");
    if (!event)
        throw std::runtime_error("the page event has no event object");
    ComPtr<IHTMLElement> element;
    CheckPageCall(event->get_srcElement(element.Put()), "srcElement");
    if (!element)
        throw std::runtime_error("the page event has no source element");
    return element;
}

// Reads the Text data of the current event's dataTransfer. An event without the richer event
// interface throws; an event with no data gives an empty string.
std::string DroppedText(IHTMLDocument2* doc) {
    ComPtr<IHTMLWindow2> window;
    CheckPageCall(doc->get_parentWindow(window.Put()), "parentWindow");
    ComPtr<IHTMLEventObj> event;
    if (window)
        CheckPageCall(window->get_event(event.Put()), "event");
    const ComPtr<IHTMLEventObj2> withData = event.As<IHTMLEventObj2>();
    if (!withData)
        throw std::runtime_error("the drop event carries no data");
    ComPtr<IHTMLDataTransfer> transfer;
    CheckPageCall(withData->get_dataTransfer(transfer.Put()), "dataTransfer");
    Variant data;
    if (transfer)
        CheckPageCall(transfer->getData("Text", &data), "getData(Text)");
    return data.IsNull() || data.IsEmpty() ? std::string() : data.ToText();
}

// The value stored for a field: a radio group stores the chosen button's value attribute.
std::string StoredValue(IHTMLElement* element, const std::string& type, const std::string& valueText) {
    // Example: a checked radio button whose value attribute is "m" stores "m", where ValueText
    // would give "True".
    return type == "radio" ? Attribute(element, "value") : valueText;
}

void SetColors(IHTMLElement* element, const std::string& background, const std::string* text) {
    ComPtr<IHTMLStyle> style;
    CheckPageCall(element->get_style(style.Put()), "style");
    if (!style)
        return;
    CheckPageCall(style->put_backgroundColor(background), "style.backgroundColor");
    // A null text pointer leaves the text colour as the page set it.
    if (text)
        CheckPageCall(style->put_color(*text), "style.color");
}

// A field left unrecorded because its value is longer than the locked profile can store: the user learns why
// on standard error. The field's name comes from the page, so its control characters are not written out.
void ReportRefusedValue(const std::string& profile, const std::string& fieldKey) {
    // Each byte below 0x20, and DEL, becomes '?', so a key "a\tb" is printed as "a?b".
    std::string name = fieldKey;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    std::cerr << "OvraScribe: the value of the field '" << name << "' is not recorded: the locked profile '" << profile
              << "' stores at most " << kMaxEncryptedTextLength << " characters in a value\n";
}

// The window's profile when it is loaded, else null: nothing is recorded without it.
const TProfile* LoadedProfile() {
    const TProfile* profile = ThreadProfile();
    return profile && profile->FLoaded() ? profile : nullptr;
}

void OnBlur(IHTMLDocument2* doc, IHTMLElement* element) {
    const std::string type = LowerType(element);
    const std::string value = ValueText(element, type);
    const TProfile* profile = LoadedProfile();
    const FocusRecord& focus = CurrentFocus();
    // Nothing is recorded without a loaded profile, when the value still equals the one captured
    // at focus, or when the focus record names another field.
    if (!profile || value == focus.value || Attribute(element, "name") != focus.name)
        return;
    const ComPtr<IHTMLElement> form = FindParentForm(element);
    // A field outside any form has no form key to record under.
    if (!form)
        return;
    const RecordedForm recorded = FormOf(doc, form.Get());
    const std::string fieldKey = MakeFieldKey(element);
    const RecordResult result =
        RecordFieldValue(profile->View(), recorded, {fieldKey, type, StoredValue(element, type, value)}, IconOf(doc));
    if (result.valueRefused)
        ReportRefusedValue(profile->FName(), fieldKey);
    if (!result.dropped.empty())
        TellRecordDropped(result.dropped);
    // Only a record that went through colours the field and notifies the bar; a refused or dropped
    // record was already reported above.
    if (result.disabled || result.valueRefused || !result.dropped.empty())
        return;
    SetColors(element, LinkedFieldColor(), nullptr);
    NotifyRecorded(recorded.site, recorded.formKey);
}

void OnDrop(IHTMLDocument2* doc, IHTMLElement* element) {
    // The text is read before the checks, so a drop without data throws even outside a form.
    const std::string text = DroppedText(doc);
    const std::string type = LowerType(element);
    const TProfile* profile = LoadedProfile();
    const ComPtr<IHTMLElement> form = FindParentForm(element);
    if (!form || !profile)
        return;
    const RecordedForm recorded = FormOf(doc, form.Get());
    const std::string fieldKey = MakeFieldKey(element);
    // DraggedKey is non-empty only while a Linking bar drag is running, which lets RecordDrop tell
    // a link from plain text.
    const RecordResult result = RecordDrop(profile->View(), recorded, fieldKey, type, text, DraggedKey(), IconOf(doc));
    if (result.valueRefused)
        ReportRefusedValue(profile->FName(), fieldKey);
    if (!result.dropped.empty())
        TellRecordDropped(result.dropped);
    if (result.disabled || result.valueRefused || !result.dropped.empty())
        return;
    // After a successful record, the field's value attribute is emptied. The field then gets the
    // linked background and a contrasting text colour.
    CheckPageCall(element->setAttribute("value", Variant(std::string()), 0), "setAttribute(value)");
    const std::string linked = LinkedFieldColor();
    const std::string contrast = ColorToHtml(ContrastColor(HtmlToColor(linked)));
    SetColors(element, linked, &contrast);
    NotifyRecorded(recorded.site, recorded.formKey);
}

// The field being edited, when it is a field of `form`: the field of another form, or of a page gone, is no
// part of this submit.
std::optional<RecordedField> EditedField(IHTMLElement* form) {
    const ComPtr<IHTMLElement> edited = State().current;
    if (!edited)
        return std::nullopt;
    ComPtr<IHTMLElement> itsForm;
    // Any std::exception from the lookup yields no field instead of stopping the submit.
    try {
        itsForm = FindParentForm(edited.Get());
    } catch (const std::exception&) {
        return std::nullopt; // its page is gone
    }
    // Only a field whose parent form is the submitted form takes part.
    if (!itsForm || !SameObject(itsForm.Get(), form))
        return std::nullopt;
    const std::string type = LowerType(edited.Get());
    return RecordedField{MakeFieldKey(edited.Get()), type,
                         StoredValue(edited.Get(), type, ValueText(edited.Get(), type))};
}

void OnSubmit(IHTMLDocument2* doc, IHTMLElement* form) {
    const TProfile* profile = LoadedProfile();
    if (!profile)
        return;
    const RecordedForm recorded = FormOf(doc, form);
    const std::optional<RecordedField> field = EditedField(form);
    // An empty field is passed to RecordSubmit as it is.
    const RecordResult result = RecordSubmit(profile->View(), recorded, field, IconOf(doc));
    if (!result.dropped.empty())
        TellRecordDropped(result.dropped);
    if (result.disabled || !result.dropped.empty())
        return;
    if (result.valueRefused)
        ReportRefusedValue(profile->FName(), field->fieldKey);
    else if (field)
        SetColors(State().current.Get(), LinkedFieldColor(), nullptr);
    // Only the site "_" passes its form key. Any other site passes an empty key, which
    // NotifyRecorded turns into a refresh of the whole site.
    NotifyRecorded(recorded.site, recorded.site == "_" ? recorded.formKey : std::string());
}

// Empties CurrentElement when a blur, drop or submit has been handled, whatever it recorded.
struct ClearCurrentElement {
    // Runs at scope exit, also when the handler throws, so a failed blur, drop or submit leaves no
    // stale current field.
    ~ClearCurrentElement() { State().current = nullptr; }
};

} // namespace

HRESULT HandlePageEvent(IWebBrowser2* browser, DISPID dispId) {
    ComPtr<IHTMLDocument2> doc;
    // A browser without an HTML document reports the event as not handled.
    if (!GetHtmlDocument(browser, doc))
        return DISP_E_MEMBERNOTFOUND;
    switch (dispId) {
    // Key-up, cut and paste only mark the element as the one being edited; nothing is recorded.
    case DISPID_HTMLELEMENTEVENTS_ONKEYUP:
    case DISPID_HTMLELEMENTEVENTS_ONCUT:
    case DISPID_HTMLELEMENTEVENTS_ONPASTE:
        State().current = EventElement(doc.Get());
        return S_OK;
    // Focus also captures the field's name and value, which OnBlur compares against.
    case DISPID_HTMLELEMENTEVENTS_ONFOCUS: {
        const ComPtr<IHTMLElement> element = EventElement(doc.Get());
        State().current = element;
        FocusRecord& focus = CurrentFocus();
        focus.name = Attribute(element.Get(), "name");
        focus.value = ValueText(element.Get(), LowerType(element.Get()));
        return S_OK;
    }
    case DISPID_HTMLELEMENTEVENTS_ONBLUR: {
        // Declared before the handler runs, so the slot is cleared on every way out, exception
        // included.
        const ClearCurrentElement clear;
        OnBlur(doc.Get(), EventElement(doc.Get()).Get());
        return S_OK;
    }
    case DISPID_HTMLELEMENTEVENTS_ONDROP: {
        const ClearCurrentElement clear;
        OnDrop(doc.Get(), EventElement(doc.Get()).Get());
        return S_OK;
    }
    case DISPID_HTMLFORMELEMENTEVENTS_ONSUBMIT: {
        const ClearCurrentElement clear;
        OnSubmit(doc.Get(), EventElement(doc.Get()).Get());
        return S_OK;
    }
    case DISPID_HTMLELEMENTEVENTS_ONCONTEXTMENU:
        State().context = EventElement(doc.Get());
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

ComPtr<IHTMLElement> CurrentElement() {
    return State().current;
}

ComPtr<IHTMLElement> ContextElement() {
    return State().context;
}

ComPtr<IHTMLElement> TakeContextElement() {
    ComPtr<IHTMLElement> element = std::move(State().context);
    // Assigning null after the move leaves the slot empty whatever a moved-from ComPtr holds.
    State().context = nullptr;
    return element;
}

void NotifyRecorded(const std::string& site, const std::string& formKey) {
    // A site over 255 characters rebuilds the whole bar. An empty or over-long form key refreshes
    // the site. Any other key reloads that form of the site. Example: site "abc" with key "k"
    // reloads; with key "" it refreshes.
    if (site.size() > kRecordTextLimit)
        NotifyQuickFormsChanged(0, QuickFormsOp::qfRebuild, "", "");
    else if (formKey.empty() || formKey.size() > kRecordTextLimit)
        NotifyQuickFormsChanged(0, QuickFormsOp::qfRefreshSite, site, "");
    else
        NotifyQuickFormsChanged(0, QuickFormsOp::qfReloadSiteForms, site, formKey);
}

void TellRecordDropped(const std::string& why) {
    // The message goes to this window's toolbar with a warning icon; the toolbar may be null when
    // the window has none.
    ShowToolbarMessage(ThreadToolBandForm(), "What you did on this page was not recorded: " + why + ".",
                       MsgIcon::Warning);
}

} // namespace ovra
