/*
 * Element methods over markup attributes, per-element live state and cached visibility. Tag names
 * are interned process-wide, and attributes sit in a list searched case-insensitively. The live
 * state (field value, inline style, options or controls, listeners, injected faults) is allocated
 * only on first write. Visibility comes from each element's markup through ReadMarkupHiding,
 * inherited from the ancestors and cached as bits until a style or hidden change forgets it.
 * Public accessors first check injected faults and then act; only changes marked
 * ChangeSource::AddOn are recorded in the document.
 */
#include "platform/dom/PageNode.h"

#include "platform/dom/Document.h"
#include "platform/dom/MarkupVisibility.h"
#include "platform/dom/PageError.h"
#include "platform/dom/PageSerializer.h"
#include "platform/dom/Window.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace ovra {

namespace {

// Maps the two colours onto the inline style property names that Color and SetStyleColor use.
const char* StyleProperty(StyleColor which) {
    return which == StyleColor::Background ? "background-color" : "color";
}

// Each run of blanks becomes one space, and leading and trailing blanks go: "  a \n b  " gives "a
// b", since a space is only written before a later non-blank character and never into an empty
// result.
std::string CollapseBlanks(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace

namespace {

// Tag names live once for the process; the set only grows, and a page can add only the names it spells.
const std::string* InternTag(std::string tag) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard lock(mutex);
    // Pointers to elements of an unordered_set stay valid when it rehashes, so each Element can
    // keep the pointer it gets here.
    return &*names.insert(std::move(tag)).first;
}

} // namespace

Element::Element(Document& document, std::string tag)
    : Node(Kind::Element), m_document(&document), m_tag(InternTag(std::move(tag))) {}

Element::~Element() = default;

// Reads of an element that was never written share one empty state, so reading allocates nothing.
const Element::Live& Element::Read() const {
    static const Live kNone;
    return m_live ? *m_live : kNone;
}

// The first write allocates the live state; later writes reuse it.
Element::Live& Element::Mutable() const {
    if (!m_live)
        m_live = std::make_unique<Live>();
    return *m_live;
}

// Linear, case-insensitive, first match; SetMarkupAttribute keeps names unique under that
// comparison.
const std::string* Element::FindAttribute(std::string_view name) const {
    for (const auto& [key, value] : m_attributes)
        if (SameText(key, name))
            return &value;
    return nullptr;
}

bool Element::IsFormControl() const {
    return *m_tag == "input" || *m_tag == "select" || *m_tag == "textarea" || *m_tag == "button";
}

// A hidden input is a form control but cannot take focus.
bool Element::IsFocusable() const {
    return IsFormControl() && !(*m_tag == "input" && Type() == "hidden");
}

// Walks the subtree with an explicit stack instead of recursion, so a deep tree cannot exhaust the
// call stack. Children are pushed in reverse so that they pop in document order, and nodes other
// than text and elements add nothing.
std::string Element::TextContent() const {
    std::string text;
    std::vector<const Node*> stack(m_children.rbegin(), m_children.rend());
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (node->NodeKind() == Kind::Text) {
            text += static_cast<const TextNode*>(node)->Text();
        } else if (node->NodeKind() == Kind::Element) {
            const auto& children = static_cast<const Element*>(node)->m_children;
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
    return text;
}

// A list gives its selected option's value, or "" with none; an option gives its value attribute,
// else its collapsed text; input and textarea give their live value; any other element gives its
// value attribute.
std::string Element::Value() const {
    if (*m_tag == "select") {
        const int index = Selection();
        return index < 0 ? std::string{} : Read().items[static_cast<std::size_t>(index)]->Value();
    }
    if (*m_tag == "option") {
        const std::string* value = FindAttribute("value");
        return value ? *value : OptionText();
    }
    if (*m_tag == "input" || *m_tag == "textarea")
        return Read().value;
    const std::string* value = FindAttribute("value");
    return value ? *value : std::string{};
}

// A list selects the first option whose value matches, e.g. options "a","b" and value "b" give
// index 1; no match clears the selection. SetSelectedIndex does the logging and fault checks for
// that case.
void Element::SetValue(std::string value, ChangeSource source) {
    if (*m_tag == "select") {
        const auto& options = Read().items;
        const auto it = std::find_if(options.begin(), options.end(), [&](Element* o) { return o->Value() == value; });
        SetSelectedIndex(it == options.end() ? -1 : static_cast<int>(it - options.begin()), source);
        return;
    }
    // Log takes its own copy, so the value can still be moved afterwards.
    Log("value", value, source);
    if (*m_tag == "input" || *m_tag == "textarea")
        Mutable().value = std::move(value);
    else
        SetMarkupAttribute("value", value);
}

// A missing or empty type gives "text" for input and "submit" for button; any given type is
// lowercased.
std::string Element::Type() const {
    if (*m_tag == "select")
        return FindAttribute("multiple") ? "select-multiple" : "select-one";
    if (*m_tag == "textarea")
        return "textarea";
    const std::string* type = FindAttribute("type");
    if (*m_tag == "input")
        return type && !type->empty() ? AnsiLowerCase(*type) : "text";
    if (*m_tag == "button")
        return type && !type->empty() ? AnsiLowerCase(*type) : "submit";
    return type ? AnsiLowerCase(*type) : std::string{};
}

bool Element::IsSelectOne() const {
    return *m_tag == "select" && !FindAttribute("multiple");
}

// Several options may be selected; only the first counts, and none gives -1.
int Element::Selection() const {
    const auto& options = Read().items;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i]->m_selected)
            return static_cast<int>(i);
    return -1;
}

std::string Element::Color(StyleColor which) const {
    return Read().style.Get(StyleProperty(which));
}

std::string Element::OptionText() const {
    return CollapseBlanks(TextContent());
}

namespace {

// Cached in each element's m_visibility; 0 means not yet worked out.
enum VisibilityBits : std::uint8_t {
    kKnown = 1,
    kTreeHidden = 2,       // the element or an ancestor hides everything inside it
    kSelfHidden = 4,       // the element's own box is hidden
    kVisibilityHidden = 8, // the inherited visibility property is hidden here
};

// A page inside a frame is out of sight with its frame element.
bool InHiddenFrame(const Element& top) {
    // Asking the frame element may in turn resolve visibility in the page that holds the frame.
    const Window* window = top.OwnerDocument().ParentWindow();
    const Element* frame = window ? window->FrameElement() : nullptr;
    return frame && !frame->IsShown();
}

} // namespace

// A rendered answer, once set, overrides whatever the markup says.
bool Element::IsShown() const {
    if (m_rendered != RenderedVisibility::Unknown)
        return m_rendered == RenderedVisibility::Shown;
    ResolveVisibility();
    return !(m_visibility & (kTreeHidden | kSelfHidden | kVisibilityHidden));
}

// Collects this element and its unresolved ancestors, then resolves them from the top down, so
// each element reads bits its parent already has: for html > body > div with none known, html is
// done first and div last.
void Element::ResolveVisibility() const {
    if (m_visibility & kKnown)
        return;
    // From the nearest known ancestor (or the top) down to this element.
    std::vector<const Element*> chain;
    for (const Element* e = this; e && !(e->m_visibility & kKnown); e = e->Parent())
        chain.push_back(e);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Element& e = **it;
        // Only a page's top element looks at the frame, and a hidden frame hides that whole page.
        const std::uint8_t above = e.Parent() ? e.Parent()->m_visibility : InHiddenFrame(e) ? kTreeHidden : 0;
        const MarkupHiding own = ReadMarkupHiding(e.FindAttribute("hidden") != nullptr, e.Read().style);
        std::uint8_t bits = kKnown;
        // Tree hiding passes down to every descendant, while self hiding stays on this one
        // element. Visibility passes down unless the element sets its own, so a Visible child of a
        // hidden parent shows.
        if (own.hidesTree || (above & kTreeHidden))
            bits |= kTreeHidden;
        if (own.hidesSelf)
            bits |= kSelfHidden;
        if (own.visibility == MarkupHiding::Visibility::Hidden ||
            (own.visibility == MarkupHiding::Visibility::Inherit && (above & kVisibilityHidden)))
            bits |= kVisibilityHidden;
        e.m_visibility = bits;
    }
}

// A known element always has known ancestors, because resolution fills in the whole chain above
// it. So below an unknown element nothing is known, and the walk stops there.
void Element::ForgetVisibility() {
    // An element whose answer is not known has no known answer inside it, so the walk stops there.
    std::vector<Element*> stack{this};
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        if (!(e->m_visibility & kKnown))
            continue;
        e->m_visibility = 0;
        for (Node* child : e->m_children)
            if (child->NodeKind() == Kind::Element)
                stack.push_back(static_cast<Element*>(child));
    }
}

// Each injected operation is one bit; the message names the tag in upper case and the element's
// index.
void Element::CheckFault(PageOperation operation) const {
    if (Read().faults & (1u << static_cast<unsigned>(operation)))
        throw PageError(std::string("page operation '") + PageOperationName(operation) + "' failed on element " +
                        AnsiUpperCase(*m_tag) + " #" + std::to_string(m_index));
}

void Element::RequireList() const {
    if (*m_tag != "select")
        throw PageError("element " + AnsiUpperCase(*m_tag) + " #" + std::to_string(m_index) + " is no selection list");
}

// Nothing here clears a fault once it is set.
void Element::InjectFault(PageOperation operation) {
    Mutable().faults |= 1u << static_cast<unsigned>(operation);
}

// Changes made by the page or the user are not recorded; only those the add-on makes are.
void Element::Log(std::string property, std::string value, ChangeSource source) const {
    if (source == ChangeSource::AddOn)
        m_document->RecordChange({m_index, std::move(property), std::move(value), PageNodeId()});
}

std::string Element::TagName() const {
    CheckFault(PageOperation::TagName);
    return AnsiUpperCase(*m_tag);
}

Element* Element::ParentElement() const {
    CheckFault(PageOperation::ParentElement);
    return Parent();
}

// While the element still sits at its own index in the document's list, the document answers;
// otherwise the ancestors do.
Element* Element::EnclosingForm() {
    CheckFault(PageOperation::EnclosingForm);
    const auto& all = m_document->All();
    if (m_index < all.size() && all[m_index] == this)
        return m_document->EnclosingFormAt(m_index);
    // An element taken out of the page answers from the ancestors it still has.
    for (Element* current = this; current->Parent(); current = current->Parent())
        if (current->Tag() == "form")
            return current;
    return nullptr;
}

std::string Element::OuterHtml() const {
    CheckFault(PageOperation::OuterHtml);
    return SerializeOuter(*this);
}

std::string Element::InnerHtml() const {
    CheckFault(PageOperation::InnerHtml);
    return SerializeInner(*this);
}

// The value, checked and type of fields come from live state, not markup. On a form, a control
// named or with the id "action" takes the attribute's place and is returned as an object, and
// style gives the live inline style as text.
AttributeValue Element::GetAttribute(std::string_view name) const {
    CheckFault(PageOperation::GetAttribute);
    const bool field = *m_tag == "input" || *m_tag == "textarea" || *m_tag == "select" || *m_tag == "option";
    if (SameText(name, "value") && field)
        return AttributeValue::Text(Value());
    if (SameText(name, "checked") && *m_tag == "input")
        return AttributeValue::Boolean(m_checked);
    if (SameText(name, "type") && (IsFormControl()))
        return AttributeValue::Text(Type());
    if (SameText(name, "action") && *m_tag == "form")
        if (Element* hiding = FindControl("action", 0))
            return AttributeValue::Object(hiding);
    if (SameText(name, "style"))
        return AttributeValue::Text(Read().style.ToText());
    const std::string* value = FindAttribute(name);
    return value ? AttributeValue::Text(*value) : AttributeValue::Null();
}

// "value" goes through SetValue for any element. "checked" is false for "", "false" or "0" in any
// case and true otherwise. A style or hidden change forgets cached visibility in the whole
// subtree.
void Element::SetAttribute(std::string_view name, std::string_view value, ChangeSource source) {
    CheckFault(PageOperation::SetAttribute);
    if (SameText(name, "value")) {
        SetValue(std::string(value), source);
    } else if (SameText(name, "checked") && *m_tag == "input") {
        const std::string lower = AnsiLowerCase(value);
        SetChecked(!(lower.empty() || lower == "false" || lower == "0"), source);
    } else if (SameText(name, "style")) {
        Mutable().style = InlineStyle::Parse(value);
        ForgetVisibility();
        Log("attribute.style", std::string(value), source);
    } else {
        SetMarkupAttribute(AnsiLowerCase(name), value);
        if (SameText(name, "hidden"))
            ForgetVisibility();
        Log("attribute." + AnsiLowerCase(name), std::string(value), source);
    }
}

// An existing name keeps its place and takes the new value; a new name is appended.
void Element::SetMarkupAttribute(std::string_view name, std::string_view value) {
    for (auto& [key, current] : m_attributes)
        if (SameText(key, name)) {
            current = value;
            return;
        }
    m_attributes.emplace_back(std::string(name), std::string(value));
}

std::string Element::StyleColorOf(StyleColor which) const {
    CheckFault(PageOperation::Style);
    return Color(which);
}

void Element::SetStyleColor(StyleColor which, std::string_view colour, ChangeSource source) {
    CheckFault(PageOperation::Style);
    Mutable().style.Set(StyleProperty(which), colour);
    // Logs the colour as read back from the style, not the argument as given.
    Log(which == StyleColor::Background ? "style.backgroundColor" : "style.color", Color(which), source);
}

bool Element::Checked() const {
    CheckFault(PageOperation::Checked);
    return m_checked;
}

// The group is the radios with the same name, case-sensitive, and the same form (or, for formless
// ones, the formless radios of the whole document), without this one. An empty or missing name has
// no group.
std::vector<Element*> Element::RadioGroup() const {
    const std::string* name = FindAttribute("name");
    if (!name || name->empty())
        return {};
    std::vector<Element*> group;
    const std::vector<Element*>& candidates = m_form ? m_form->Read().items : m_document->All();
    for (Element* e : candidates)
        if (e != this && e->Tag() == "input" && e->m_form == m_form && e->Type() == "radio") {
            const std::string* other = e->FindAttribute("name");
            if (other && *other == *name)
                group.push_back(e);
        }
    return group;
}

void Element::SetChecked(bool checked, ChangeSource source) {
    CheckFault(PageOperation::Checked);
    m_checked = checked;
    Log("checked", checked ? "True" : "False", source);
    // Checking a radio unchecks its group, and each unchecked one is logged with the same source.
    if (checked && *m_tag == "input" && Type() == "radio")
        for (Element* other : RadioGroup())
            if (other->m_checked) {
                other->m_checked = false;
                other->Log("checked", "False", source);
            }
}

int Element::SelectedIndex() const {
    CheckFault(PageOperation::SelectedIndex);
    RequireList();
    return Selection();
}

// An index out of range, -1 included, leaves no option selected; the log reads the index back, so
// setting 9 on three options logs "-1".
void Element::SetSelectedIndex(int index, ChangeSource source) {
    CheckFault(PageOperation::SelectedIndex);
    RequireList();
    const auto& options = Read().items;
    for (std::size_t i = 0; i < options.size(); ++i)
        options[i]->m_selected = static_cast<int>(i) == index;
    Log("selectedIndex", std::to_string(Selection()), source);
}

int Element::Length() const {
    CheckFault(PageOperation::Item);
    return *m_tag == "select" ? static_cast<int>(Read().items.size()) : 0;
}

Element* Element::Item(int index) const {
    CheckFault(PageOperation::Item);
    const auto& options = Read().items;
    if (*m_tag != "select" || index < 0 || static_cast<std::size_t>(index) >= options.size())
        return nullptr;
    return options[static_cast<std::size_t>(index)];
}

Element* Element::FormItem(std::string_view name, int index) const {
    CheckFault(PageOperation::Item);
    return FindControl(name, index);
}

// A control matches by its name, or by its id only when it has no name attribute; index counts
// matches, so 1 returns the second control so named.
Element* Element::FindControl(std::string_view name, int index) const {
    if (*m_tag != "form" || index < 0)
        return nullptr;
    for (Element* control : Read().items) {
        const std::string* controlName = control->FindAttribute("name");
        if (!controlName)
            controlName = control->FindAttribute("id");
        if (controlName && *controlName == name && index-- == 0)
            return control;
    }
    return nullptr;
}

// Only a pointer is kept: the listener must be removed before it is destroyed. Adding it twice
// makes two entries, and each is called.
void Element::AddEventListener(PageEventListener& listener) {
    CheckFault(PageOperation::Advise);
    Mutable().listeners.push_back(&listener);
}

// Without live state nothing was ever added; only the first matching entry is removed.
void Element::RemoveEventListener(PageEventListener& listener) {
    if (!m_live)
        return;
    auto& listeners = m_live->listeners;
    const auto it = std::find(listeners.begin(), listeners.end(), &listener);
    if (it != listeners.end())
        listeners.erase(it);
}

} // namespace ovra
