#pragma once
// The page object model's interfaces, as the add-on uses them: documents, elements and their kinds,
// collections, styles, windows, event objects. Text is Windows-1252. Every call returns an HRESULT; a
// failing page operation returns a failure code and leaves its message as the thread's error-info text
// (platform/com/ComError.h), so that callers raise it as an error of their own. An absent object (no
// parent, no item at that index, no event) is S_OK with a null out pointer.

#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ovra {

struct IHTMLElement;
struct IHTMLWindow2;

struct IHTMLStyle : IUnknown {
    static constexpr IID kIid = MakeGuid("{367F67E2-7563-4F90-B9EF-F64245D03D8E}");
    using Base = IUnknown;
    // Colours as "#" and six hexadecimal digits; putting an empty text removes the colour.
    virtual HRESULT get_backgroundColor(std::string* colour) = 0;
    virtual HRESULT put_backgroundColor(const std::string& colour) = 0;
    virtual HRESULT get_color(std::string* colour) = 0;
    virtual HRESULT put_color(const std::string& colour) = 0;
};

struct IHTMLElement : IUnknown {
    static constexpr IID kIid = MakeGuid("{AFCC9899-7C20-4965-8B43-224C39D9E2D9}");
    using Base = IUnknown;
    virtual HRESULT get_tagName(std::string* tag) = 0;            // upper case, "INPUT"
    virtual HRESULT get_parentElement(IHTMLElement** parent) = 0; // null at the top
    virtual HRESULT get_outerHTML(std::string* html) = 0;
    virtual HRESULT get_innerHTML(std::string* html) = 0;
    // Null when absent; "value" is what the field shows, "checked" a Boolean, a list's "type" begins with
    // "select", a form whose field is named "action" answers that field for "action". Names match without
    // regard to case; flags are accepted and ignored.
    virtual HRESULT getAttribute(const std::string& name, int32_t flags, Variant* value) = 0;
    // "value" sets the shown value; no page event follows.
    virtual HRESULT setAttribute(const std::string& name, const Variant& value, int32_t flags) = 0;
    virtual HRESULT get_style(IHTMLStyle** style) = 0;
};

// Whether the user can see an element: a page mirrored from a browser engine answers what the rendered page
// shows, a parsed page what its markup says without layout (the hidden attribute and the inline styles of
// the element and its ancestors; style sheets are not read).
struct IHTMLElementVisibility : IUnknown {
    static constexpr IID kIid = MakeGuid("{A8005B47-BDB8-4670-B1A5-3E700B981F59}");
    using Base = IUnknown;
    virtual HRESULT get_shown(bool* shown) = 0;
};

// The form that holds an element: the nearest form element among the element itself and its ancestors, the
// topmost element never taken; null when there is none. The page answers it from its structure, at the same
// cost however deep the element stands, where climbing `parentElement` costs a call per level.
struct IHTMLElementFormAncestor : IUnknown {
    static constexpr IID kIid = MakeGuid("{95321B4C-548B-4FFC-AF41-18253B53287D}");
    using Base = IUnknown;
    virtual HRESULT get_enclosingForm(IHTMLElement** form) = 0;
};

struct IHTMLElementCollection : IUnknown {
    static constexpr IID kIid = MakeGuid("{885EBB89-F786-4CBA-8BC1-AD21B9131C8D}");
    using Base = IUnknown;
    virtual HRESULT get_length(int32_t* length) = 0;
    // The element at `index` in document order; null out of range.
    virtual HRESULT item(int32_t index, IHTMLElement** element) = 0;
    // The elements of this collection whose tag is one of `tagNames` (any case), in the collection's order, as
    // a collection of their own. No object is made for an element passed over, so a walk for a few kinds of
    // element costs nothing for the many others of a page.
    virtual HRESULT tags(const std::vector<std::string>& tagNames, IHTMLElementCollection** elements) = 0;
};

struct IHTMLFramesCollection2 : IUnknown {
    static constexpr IID kIid = MakeGuid("{BF4E7E7A-D4A4-438E-BDE5-87DF1E4AE6C8}");
    using Base = IUnknown;
    virtual HRESULT get_length(int32_t* length) = 0;
    // The frame's window (ask it for IHTMLWindow2); null out of range.
    virtual HRESULT item(int32_t index, IUnknown** window) = 0;
};

struct IHTMLFormElement : IUnknown {
    static constexpr IID kIid = MakeGuid("{2771EDFA-A51B-4993-82D4-F2CC3B028067}");
    using Base = IUnknown;
    // The index-th field of the form named (or with the id) `name`; null past the last.
    virtual HRESULT item(const std::string& name, int32_t index, IHTMLElement** element) = 0;
};

struct IHTMLOptionElement : IUnknown {
    static constexpr IID kIid = MakeGuid("{1A38141D-7C29-444E-89F4-EE1C5B4C3532}");
    using Base = IUnknown;
    virtual HRESULT get_text(std::string* text) = 0;
};

struct IHTMLSelectElement : IUnknown {
    static constexpr IID kIid = MakeGuid("{2DFE6918-7458-4805-86B3-E07C6A700F53}");
    using Base = IUnknown;
    virtual HRESULT get_length(int32_t* length) = 0;
    virtual HRESULT get_selectedIndex(int32_t* index) = 0; // below 0 when nothing is selected
    virtual HRESULT put_selectedIndex(int32_t index) = 0;
    virtual HRESULT item(int32_t index, IHTMLOptionElement** option) = 0; // null out of range
};

struct IHTMLInputElement : IUnknown {
    static constexpr IID kIid = MakeGuid("{9C1045D6-F690-4727-8DA4-67D21B0ACD19}");
    using Base = IUnknown;
    virtual HRESULT get_checked(bool* checked) = 0;
    // Checking a radio button unchecks the others of its group.
    virtual HRESULT put_checked(bool checked) = 0;
};

struct IHTMLLinkElement : IUnknown {
    static constexpr IID kIid = MakeGuid("{73B5861D-4002-46F6-801C-CF63CD7BC621}");
    using Base = IUnknown;
    virtual HRESULT get_rel(std::string* rel) = 0;   // as written, empty when absent
    virtual HRESULT get_href(std::string* href) = 0; // as written, empty when absent
};

struct IHTMLLocation : IUnknown {
    static constexpr IID kIid = MakeGuid("{813EAD6D-825A-4B47-8691-484FEED932D3}");
    using Base = IUnknown;
    virtual HRESULT get_href(std::string* href) = 0;
};

struct IHTMLDocument2 : IUnknown {
    static constexpr IID kIid = MakeGuid("{663B5E70-69BE-46BB-8033-C73EB54BC56E}");
    using Base = IUnknown;
    virtual HRESULT get_all(IHTMLElementCollection** all) = 0;
    virtual HRESULT get_forms(IHTMLElementCollection** forms) = 0;
    virtual HRESULT get_body(IHTMLElement** body) = 0;
    virtual HRESULT get_URL(std::string* url) = 0;
    virtual HRESULT get_title(std::string* title) = 0;
    virtual HRESULT put_title(const std::string& title) = 0;
    virtual HRESULT get_frames(IHTMLFramesCollection2** frames) = 0;
    virtual HRESULT get_parentWindow(IHTMLWindow2** window) = 0;
    virtual HRESULT get_location(IHTMLLocation** location) = 0;
    // Appends the texts of the array to what `close` makes the new page.
    virtual HRESULT write(const std::vector<Variant>& texts) = 0;
    virtual HRESULT close() = 0;
};

struct IHTMLDataTransfer : IUnknown {
    static constexpr IID kIid = MakeGuid("{358CB105-AA4C-4909-AA0E-C04F8FABCC8D}");
    using Base = IUnknown;
    // The dragged data in `format` ("Text"); Null when there is none in that format.
    virtual HRESULT getData(const std::string& format, Variant* data) = 0;
};

struct IHTMLEventObj : IUnknown {
    static constexpr IID kIid = MakeGuid("{72A9540F-018B-4A00-8225-B60C1F8D7847}");
    using Base = IUnknown;
    virtual HRESULT get_srcElement(IHTMLElement** element) = 0;
    virtual HRESULT get_type(std::string* type) = 0; // "focus", "keyup", ...
};

struct IHTMLEventObj2 : IUnknown {
    static constexpr IID kIid = MakeGuid("{82284E09-670B-44E5-AE11-135F47FB4F7E}");
    using Base = IUnknown;
    virtual HRESULT get_dataTransfer(IHTMLDataTransfer** transfer) = 0;
};

struct IHTMLWindow2 : IUnknown {
    static constexpr IID kIid = MakeGuid("{B278D753-E029-4B3E-AF2C-44CF2C3B70CF}");
    using Base = IUnknown;
    virtual HRESULT get_document(IHTMLDocument2** document) = 0;
    // The event being delivered; null outside an element event.
    virtual HRESULT get_event(IHTMLEventObj** event) = 0;
};

} // namespace ovra
