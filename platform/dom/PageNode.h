#pragma once
// The nodes of a page: text and comment nodes, and elements with their markup attributes and the live
// state a browser keeps beside them (the value typed or set, the check, the selection, the inline colours).

#include "platform/dom/InlineStyle.h"
#include "platform/dom/PageTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovra {

class Document;
class Element;
class PageEventListener;
namespace detail {
class PageTreeBuilder;
class PageSnapshotBuilder;
} // namespace detail

class Node {
public:
    enum class Kind { Element, Text, Comment };
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    [[nodiscard]] Kind NodeKind() const { return m_kind; }
    [[nodiscard]] Element* Parent() const { return m_parent; }
    // The live page's id of this node when the document mirrors a live page; 0 for a parsed page.
    [[nodiscard]] std::uint32_t PageNodeId() const { return m_nodeId; }

protected:
    explicit Node(Kind kind) : m_kind(kind) {}

private:
    friend class detail::PageTreeBuilder;
    friend class detail::PageSnapshotBuilder;
    Kind m_kind;
    std::uint32_t m_nodeId = 0;
    Element* m_parent = nullptr;
};

// Text (entities decoded, Windows-1252) or the inside of a comment.
class TextNode : public Node {
public:
    TextNode(Kind kind, std::string text) : Node(kind), m_text(std::move(text)) {}
    [[nodiscard]] const std::string& Text() const { return m_text; }

private:
    friend class detail::PageSnapshotBuilder;
    std::string m_text;
};

enum class StyleColor { Background, Text };

class Element : public Node {
public:
    using Attribute = std::pair<std::string, std::string>; // name in lower case, value

    Element(Document& document, std::string tag);
    ~Element() override;

    // --- Structure, as built from the markup. These never fail.
    [[nodiscard]] const std::string& Tag() const { return *m_tag; } // lower case
    [[nodiscard]] Document& OwnerDocument() const { return *m_document; }
    [[nodiscard]] std::size_t Index() const { return m_index; } // position in the document's `all`
    [[nodiscard]] const std::vector<Node*>& Children() const { return m_children; }
    [[nodiscard]] const std::vector<Attribute>& Attributes() const { return m_attributes; }
    // The markup attribute of that name (any case), or null.
    [[nodiscard]] const std::string* FindAttribute(std::string_view name) const;
    [[nodiscard]] Element* Form() const { return m_form; }                               // enclosing form of a control
    [[nodiscard]] const std::vector<Element*>& Controls() const { return Read().items; } // form: its fields
    [[nodiscard]] const std::vector<Element*>& Options() const { return Read().items; }  // select: its options
    [[nodiscard]] Element* OwnerSelect() const { return m_select; }                      // option: its list
    [[nodiscard]] bool IsFormControl() const;
    [[nodiscard]] bool IsFocusable() const;
    [[nodiscard]] std::string TextContent() const;

    // --- Live state, for the driver and for a mirror. These never fail.
    // The value a field shows: typed, pasted or set; a list's selected option's value; an option's value.
    [[nodiscard]] std::string Value() const;
    void SetValue(std::string value, ChangeSource source);
    // The type as the add-on reads it, lower case: "text" for an input without one, "select-one" or
    // "select-multiple" for a list, "textarea", a button's "submit"; other elements their attribute.
    [[nodiscard]] std::string Type() const;
    [[nodiscard]] bool IsChecked() const { return m_checked; }
    [[nodiscard]] int Selection() const;                         // selected option index, -1 when none
    [[nodiscard]] bool IsSelected() const { return m_selected; } // an option's selection
    [[nodiscard]] std::string StyleText() const { return Read().style.ToText(); }
    [[nodiscard]] std::string Color(StyleColor which) const;
    // The text of an option, blanks collapsed and trimmed.
    [[nodiscard]] std::string OptionText() const;
    // Whether the user can see the element: what the rendered page reports when a mirror has a report for it,
    // else what its markup and its ancestors' say without layout (see MarkupVisibility.h; a frame's page is
    // hidden with its frame element), worked out at the first ask and kept, with the ancestors' answers on
    // the way.
    [[nodiscard]] bool IsShown() const;
    void SetRenderedVisibility(RenderedVisibility visibility) { m_rendered = visibility; }

    // --- Operations the add-on calls. Each throws PageError when a fault is injected for it.
    [[nodiscard]] std::string TagName() const; // upper case
    [[nodiscard]] Element* ParentElement() const;
    // The nearest form among the element itself and its ancestors, the topmost element never taken; null when
    // there is none. Costs the same at any depth.
    [[nodiscard]] Element* EnclosingForm();
    [[nodiscard]] std::string OuterHtml() const;
    [[nodiscard]] std::string InnerHtml() const;
    // Attribute lookup without regard to case, with the live values: "value" is what the field shows,
    // "checked" a Boolean, "type" as Type(), a form's "action" the field named "action" when it has one.
    [[nodiscard]] AttributeValue GetAttribute(std::string_view name) const;
    // "value" sets the shown value, "checked" the check; any other name the markup attribute. No event.
    void SetAttribute(std::string_view name, std::string_view value, ChangeSource source);
    [[nodiscard]] std::string StyleColorOf(StyleColor which) const;
    void SetStyleColor(StyleColor which, std::string_view colour, ChangeSource source);
    [[nodiscard]] bool Checked() const;
    // A radio button that gets checked unchecks the other buttons of its group.
    void SetChecked(bool checked, ChangeSource source);
    // Of a selection list only (PageError for any other element).
    [[nodiscard]] int SelectedIndex() const;
    // An index out of range selects nothing.
    void SetSelectedIndex(int index, ChangeSource source);
    [[nodiscard]] int Length() const;             // a list's option count
    [[nodiscard]] Element* Item(int index) const; // a list's option, null out of range
    // The index-th field of a form whose name (or id) is `name`; null past the last.
    [[nodiscard]] Element* FormItem(std::string_view name, int index) const;

    // --- Events: connected listeners (the add-on's sinks).
    void AddEventListener(PageEventListener& listener); // the "Advise" operation
    void RemoveEventListener(PageEventListener& listener);
    [[nodiscard]] const std::vector<PageEventListener*>& Listeners() const { return Read().listeners; }

    // --- Faults: every later call of that operation on this element throws PageError.
    void InjectFault(PageOperation operation);
    void ClearFaults() {
        if (m_live)
            m_live->faults = 0;
    }

    // The slot the COM facade keeps the object of a connected element in (with a reference), so that its
    // connections live as long as the element; other elements' objects live only while they are held.
    std::shared_ptr<void>& FacadeSlot() const { return Mutable().facade; }

private:
    friend class detail::PageTreeBuilder;
    friend class detail::PageSnapshotBuilder;
    void CheckFault(PageOperation operation) const;
    void RequireList() const;
    [[nodiscard]] Element* FindControl(std::string_view name, int index) const;
    void SetMarkupAttribute(std::string_view name, std::string_view value);
    void Log(std::string property, std::string value, ChangeSource source) const;
    [[nodiscard]] std::vector<Element*> RadioGroup() const;
    [[nodiscard]] bool IsSelectOne() const;
    void ResolveVisibility() const;
    // After a change of the markup that hides elements: the element's answer and those inside it are
    // worked out again at the next ask.
    void ForgetVisibility();

    Document* m_document;
    const std::string* m_tag; // one shared copy per tag name (a page has few names and many elements)
    std::size_t m_index = 0;
    std::vector<Node*> m_children;
    std::vector<Attribute> m_attributes;
    Element* m_form = nullptr;
    Element* m_select = nullptr;
    bool m_checked = false;
    bool m_selected = false; // an option's selection
    // The visibility worked out so far (VisibilityBits in PageNode.cpp). Once an element's is known, its
    // ancestors' are too.
    mutable std::uint8_t m_visibility = 0;
    RenderedVisibility m_rendered = RenderedVisibility::Unknown;
    // What only some elements have (fields, lists, forms, styled or connected elements), made at the first
    // need, so that the many plain elements of a page stay small.
    struct Live {
        std::string value;
        InlineStyle style;
        std::vector<Element*> items; // a form's controls or a list's options
        std::vector<PageEventListener*> listeners;
        std::uint32_t faults = 0;
        std::shared_ptr<void> facade;
    };
    [[nodiscard]] const Live& Read() const;
    Live& Mutable() const;
    mutable std::unique_ptr<Live> m_live;
};

} // namespace ovra
