/*
 * Writes an element and its subtree back as HTML text, with the live value, check, selection and
 * inline style in place of the markup's. SerializeOuter writes the start tag and then hands the
 * content to AppendChildren, which walks the tree with its own stack of frames and closes each
 * element when its children run out. Start tags get their attributes from AppendAttributes. Text
 * is escaped by AppendText unless its parent is a raw-text element. A textarea's content is always
 * its live value rather than its children.
 */
#include "platform/dom/PageSerializer.h"

#include "platform/dom/PageNode.h"
#include "platform/text/AnsiText.h"
#include "platform/text/HtmlEscape.h"

#include <array>
#include <string_view>

namespace ovra {

namespace {

bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
    for (std::string_view t : tags)
        if (t == tag)
            return true;
    return false;
}

bool IsVoid(std::string_view tag) {
    return IsOneOf(tag, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img", "input",
                         "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// The content of "noscript" is text, as a browser that runs scripts reads and writes it.
bool IsRawText(std::string_view tag) {
    return IsOneOf(tag, {"script", "style", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext"});
}

// Attributes written without a value when set.
bool IsBooleanAttribute(std::string_view name) {
    return IsOneOf(name, {"checked", "selected", "disabled", "readonly", "multiple", "nowrap", "noshade", "compact",
                          "defer", "ismap", "nohref", "noresize", "declare"});
}

// A reference to a character that Windows-1252 cannot write stands for that character in the model's text
// (AppendUnwritableReference): it is written as it is, so that the serialised page spells a name the way the
// name is compared.
void AppendText(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&':
            if (!AppendUnwritableReference(out, text, i))
                out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // The no-break space of Windows-1252 goes out as an entity, so it stays distinct from a
        // plain blank.
        case '\xA0':
            out += "&nbsp;";
            break;
        default:
            out += c;
        }
    }
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value, AttributeQuotes quotes) {
    out += ' ';
    out += name;
    // A set Boolean attribute is held with an empty value and comes out bare: ("checked", "")
    // becomes " checked".
    if (value.empty() && IsBooleanAttribute(name))
        return;
    out += '=';
    // Quoting by example: "abc" gives name=abc, "a b" gives name="a b", and an empty value of a
    // non-Boolean attribute gives name="".
    const bool quote = quotes == AttributeQuotes::Always || value.empty() ||
                       value.find_first_of(" \t\r\n\f\"'<>`=") != std::string_view::npos;
    if (quote)
        out += '"';
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Only '&' and '"' are escaped. Any '"' in a value has already forced the quotes, so an
        // unquoted value never holds one.
        if (c == '&') {
            if (!AppendUnwritableReference(out, value, i))
                out += "&amp;";
        } else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    if (quote)
        out += '"';
}

// The attributes as the page has them now: the markup's, with the live value, check, selection and style.
void AppendAttributes(std::string& out, const Element& e, AttributeQuotes quotes) {
    const bool input = e.Tag() == "input";
    const bool option = e.Tag() == "option";
    bool valueWritten = false;
    for (const auto& [name, value] : e.Attributes()) {
        // The markup's check, selection and style are dropped here because their live forms are
        // appended below; keeping them would write them twice or write stale ones.
        if ((input && name == "checked") || (option && name == "selected") || name == "style")
            continue;
        // The live value takes the markup value's place, so the attribute order stays as in the
        // markup.
        if (input && name == "value") {
            AppendAttribute(out, name, e.Value(), quotes);
            valueWritten = true;
            continue;
        }
        AppendAttribute(out, name, value, quotes);
    }
    // A value typed into an input that had no value attribute is appended at the end. Checkboxes
    // and radios are left out of this.
    if (input && !valueWritten && !e.Value().empty() && e.Type() != "checkbox" && e.Type() != "radio")
        AppendAttribute(out, "value", e.Value(), quotes);
    // The empty value makes AppendAttribute write the Boolean attribute bare.
    if ((input && e.IsChecked()) || (option && e.IsSelected()))
        AppendAttribute(out, input ? "checked" : "selected", "", quotes);
    if (const std::string style = e.StyleText(); !style.empty())
        AppendAttribute(out, "style", style, quotes);
}

void AppendStartTag(std::string& out, const Element& e, AttributeQuotes quotes) {
    out += '<';
    out += AnsiUpperCase(e.Tag());
    AppendAttributes(out, e, quotes);
    out += '>';
}

// Writes the children of `root` without recursion, so that deeply nested pages cannot exhaust the stack.
void AppendChildren(std::string& out, const Element& root, AttributeQuotes quotes) {
    // A textarea's children are ignored; what the field shows now is written instead.
    if (root.Tag() == "textarea") {
        AppendText(out, root.Value());
        return;
    }
    struct Frame {
        const Element* element;
        std::size_t next;
    };
    // Each frame holds the index of the element's next unwritten child. The root is the bottom
    // frame.
    std::vector<Frame> stack{{&root, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto& children = frame.element->Children();
        if (frame.next == children.size()) {
            // The root's own closing tag is left out: SerializeInner writes only the inside, and
            // SerializeOuter closes the root itself.
            if (stack.size() > 1) {
                out += "</";
                out += AnsiUpperCase(frame.element->Tag());
                out += '>';
            }
            stack.pop_back();
            continue;
        }
        const Node* child = children[frame.next++];
        // Inside script, style and the other raw-text tags, text goes out unescaped, so "a<b"
        // stays "a<b".
        const bool raw = IsRawText(frame.element->Tag());
        switch (child->NodeKind()) {
        case Node::Kind::Text: {
            const std::string& text = static_cast<const TextNode*>(child)->Text();
            if (raw)
                out += text;
            else
                AppendText(out, text);
            break;
        }
        case Node::Kind::Comment:
            out += "<!--";
            out += static_cast<const TextNode*>(child)->Text();
            out += "-->";
            break;
        case Node::Kind::Element: {
            const auto* element = static_cast<const Element*>(child);
            AppendStartTag(out, *element, quotes);
            // A void element gets no closing tag, and any children it holds are not written.
            if (IsVoid(element->Tag()))
                break;
            if (element->Tag() == "textarea") {
                AppendText(out, element->Value());
                out += "</TEXTAREA>";
                break;
            }
            // The pushed frame is handled on the next pass, so the element's children come before
            // any later sibling.
            stack.push_back({element, 0});
            break;
        }
        }
    }
}

} // namespace

std::string SerializeInner(const Element& element) {
    std::string out;
    AppendChildren(out, element, AttributeQuotes::AsNeeded);
    return out;
}

std::string SerializeOuter(const Element& element, AttributeQuotes quotes) {
    std::string out;
    AppendStartTag(out, element, quotes);
    // A void element is its start tag alone.
    if (IsVoid(element.Tag()))
        return out;
    AppendChildren(out, element, quotes);
    out += "</";
    out += AnsiUpperCase(element.Tag());
    out += '>';
    return out;
}

} // namespace ovra
