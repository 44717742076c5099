#include "platform/dom/PageTreeBuilder.h"

#include "platform/dom/Document.h"
#include "platform/dom/EnclosingForms.h"
#include "platform/dom/NestingLimit.h"
#include "platform/dom/ParserArena.h"
#include "platform/text/AnsiText.h"

#include <gumbo.h>

#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace ovra::detail {

namespace {

std::string TagOf(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    GumboStringPiece name = element.original_tag;
    if (!name.data || name.length < 2)
        return "unknown"; // the parser made the element up; it has no text of its own
    gumbo_tag_from_original_text(&name);
    return AnsiLowerCase(PageToAnsi(std::string_view(name.data, name.length)));
}

// The page as a browser that runs scripts reads it: the content of a "noscript" element is raw text up to its
// end tag, and the content of a "template" is no part of the document. The parser runs without scripting and
// builds elements from both; this leaves them out, so that the model holds only what the user can meet, as
// the real engine's does (a captcha field inside "noscript" is never filled nor recorded).
class ScriptingView {
public:
    explicit ScriptingView(std::string_view source) : m_source(source) {}

    // The raw text of a noscript element just met, remembered so that what the parser built from it is left
    // out; nothing for an element that is not a noscript or was made up by the parser.
    std::optional<std::string_view> RawText(const GumboNode& node) {
        const GumboElement& element = node.v.element;
        if (element.tag != GUMBO_TAG_NOSCRIPT || element.tag_namespace != GUMBO_NAMESPACE_HTML ||
            !element.original_tag.data)
            return std::nullopt;
        const std::size_t start = element.original_tag.data - m_source.data() + element.original_tag.length;
        const std::size_t end = RawTextEnd(start);
        m_rawTexts[start] = end;
        return m_source.substr(start, end - start);
    }

    // True for a node the parser built from source text that a scripting browser reads as a noscript's raw
    // text. The parser may have moved such a node out of its noscript (an element in a noscript of the head
    // goes to the body), so its place in the source decides, not its place in the tree.
    bool InRawText(const GumboNode& node) const {
        std::size_t offset = 0, length = 0;
        if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE) {
            if (!node.v.element.original_tag.data)
                return false; // made up by the parser (an implied body): it stands wherever the tree needs it
            offset = node.v.element.original_tag.data - m_source.data();
        } else if (node.v.text.original_text.data) {
            offset = node.v.text.original_text.data - m_source.data();
            length = node.v.text.original_text.length;
        } else {
            return false;
        }
        auto after = m_rawTexts.upper_bound(offset);
        if (after == m_rawTexts.begin())
            return false;
        const auto& [start, end] = *std::prev(after);
        // A text that runs on past the raw text holds text of the page after it as well: it stays.
        return offset < end && offset + length <= end;
    }

private:
    // Where the raw text that starts at `start` ends: at the first "</noscript" followed by a blank, "/" or
    // ">" (in any case), else at the end of the page.
    std::size_t RawTextEnd(std::size_t start) const {
        constexpr std::string_view kEndTag = "</noscript";
        for (std::size_t at = m_source.find("</", start); at != std::string_view::npos;
             at = m_source.find("</", at + 2)) {
            if (!SameText(m_source.substr(at, kEndTag.size()), kEndTag))
                continue;
            const std::size_t next = at + kEndTag.size();
            if (next == m_source.size() ||
                std::string_view(" \t\n\f\r/>").find(m_source[next]) != std::string_view::npos)
                return at;
        }
        return m_source.size();
    }

    std::string_view m_source;
    std::map<std::size_t, std::size_t> m_rawTexts; // start, end: offsets in the source
};

} // namespace

} // namespace ovra::detail

namespace ovra::detail {

void PageTreeBuilder::Build(Document& document, std::string_view html) {
    if (!document.m_all.empty())
        document.m_retired.push_back(std::exchange(document.m_tree, {}));
    document.m_all.clear();
    document.m_enclosingForms.reset();
    document.m_forms.clear();
    document.m_frames.clear();
    document.m_root = document.m_body = document.m_titleElement = nullptr;
    document.m_title.clear();

    const std::string utf8 = AnsiToPage(LimitNesting(html));
    ParserArena arena;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParserArena::Allocate;
    options.deallocator = &ParserArena::Free;
    options.userdata = &arena;
    options.max_errors = 0; // a broken page must not fill memory with parse errors
    const GumboOutput* output = gumbo_parse_with_options(&options, utf8.data(), utf8.size());
    if (!output)
        return;

    // Pre-order walk with an explicit stack of open elements, one entry per level (not per node, so a flat
    // page of a million siblings needs no million entries): the children still to visit, the element they
    // go under and the innermost form and selection list around them.
    struct Level {
        const GumboVector* children;
        unsigned next;
        Element* parent;
        Element* form;
        Element* select;
    };
    std::vector<Level> stack{{&output->document->v.document.children, 0, nullptr, nullptr, nullptr}};
    ScriptingView scripting(utf8);

    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.children->length) {
            stack.pop_back();
            continue;
        }
        const GumboNode* node = static_cast<const GumboNode*>(level.children->data[level.next++]);
        const Level pending = level; // the reference does not survive a push
        if (node->type != GUMBO_NODE_DOCUMENT && scripting.InRawText(*node))
            continue;
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_COMMENT: {
            if (!pending.parent)
                break; // comments around the root element stay out of the tree
            const Node::Kind kind = node->type == GUMBO_NODE_COMMENT ? Node::Kind::Comment : Node::Kind::Text;
            TextNode& text = document.m_tree.texts.Emplace(kind, PageToAnsi(node->v.text.text));
            text.m_parent = pending.parent;
            pending.parent->m_children.push_back(&text);
            break;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& source = node->v.element;
            Element* element = &document.m_tree.elements.Emplace(document, TagOf(source));
            element->m_index = document.m_all.size();
            document.m_all.push_back(element);
            element->m_parent = pending.parent;
            if (pending.parent)
                pending.parent->m_children.push_back(element);
            else if (!document.m_root)
                document.m_root = element;
            element->m_attributes.reserve(source.attributes.length);
            element->m_children.reserve(source.children.length);
            for (unsigned a = 0; a < source.attributes.length; ++a) {
                const auto* attribute = static_cast<const GumboAttribute*>(source.attributes.data[a]);
                element->m_attributes.emplace_back(AnsiLowerCase(PageToAnsi(attribute->name)),
                                                   PageToAnsi(attribute->value));
            }
            InitialiseState(*element, pending.form, pending.select);
            Element* form = element->Tag() == "form" ? element : pending.form;
            Element* select = element->Tag() == "select" ? element : pending.select;
            if (const auto raw = scripting.RawText(*node)) {
                if (!raw->empty()) {
                    TextNode& text = document.m_tree.texts.Emplace(Node::Kind::Text, PageToAnsi(*raw));
                    text.m_parent = element;
                    element->m_children.push_back(&text);
                }
                break;
            }
            // A template's content is a document of its own, which no user sees until a script uses it.
            if (node->type != GUMBO_NODE_TEMPLATE)
                stack.push_back({&source.children, 0, element, form, select});
            break;
        }
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
    FinishSelections(document);
}

void PageTreeBuilder::InitialiseState(Element& element, Element* form, Element* select) {
    Document& document = *element.m_document;
    const std::string& tag = element.Tag();
    if (const std::string* style = element.FindAttribute("style"))
        element.Mutable().style = InlineStyle::Parse(*style);
    NoteLandmark(document, element);
    if (element.IsFormControl() && form) {
        element.m_form = form;
        form->Mutable().items.push_back(&element);
    }
    if (tag == "input") {
        const std::string* value = element.FindAttribute("value");
        const std::string type = element.Type();
        // An empty value needs no live state of its own: most fields of a page start empty.
        const std::string initial = value ? *value : (type == "checkbox" || type == "radio") ? "on" : "";
        if (!initial.empty())
            element.Mutable().value = initial;
        element.m_checked = element.FindAttribute("checked") != nullptr;
    } else if (tag == "option" && select) {
        element.m_select = select;
        element.m_selected = element.FindAttribute("selected") != nullptr;
        select->Mutable().items.push_back(&element);
    }
}

void PageTreeBuilder::NoteLandmark(Document& document, Element& element) {
    const std::string& tag = element.Tag();
    if (tag == "form")
        document.m_forms.push_back(&element);
    else if (tag == "title" && !document.m_titleElement)
        document.m_titleElement = &element;
    else if ((tag == "body" || tag == "frameset") && !document.m_body && element.m_parent == document.m_root)
        document.m_body = &element;
}

void PageTreeBuilder::FinishSelections(Document& document) {
    for (Element* element : document.m_all) {
        if (element->Tag() == "textarea") {
            element->Mutable().value = element->TextContent();
        } else if (element->Tag() == "select" && element->IsSelectOne() && !element->Options().empty() &&
                   std::atoi(element->FindAttribute("size") ? element->FindAttribute("size")->c_str() : "0") <= 1) {
            // A drop-down list shows exactly one option: the last one marked selected, else the first.
            int chosen = 0;
            const auto& options = element->Options();
            for (std::size_t i = 0; i < options.size(); ++i)
                if (options[i]->m_selected)
                    chosen = static_cast<int>(i);
            for (std::size_t i = 0; i < options.size(); ++i)
                options[i]->m_selected = static_cast<int>(i) == chosen;
        }
    }
    if (document.m_titleElement)
        document.m_title = document.m_titleElement->TextContent();
}

} // namespace ovra::detail
