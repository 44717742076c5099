// Builds and updates documents from a live page's node lists (see PageSnapshot.h).

#include "platform/dom/Document.h"
#include "platform/dom/EnclosingForms.h"
#include "platform/dom/PageSnapshot.h"
#include "platform/dom/PageTreeBuilder.h"
#include "platform/dom/Window.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra::detail {

class PageSnapshotBuilder {
public:
    static void Load(Window& window, const PageSnapshot& snapshot) {
        window.m_document->m_window = nullptr;
        for (const auto& frame : window.m_document->m_frames)
            frame->m_parent = nullptr;
        window.m_document = std::make_shared<Document>(window);
        Document& document = *window.m_document;
        document.m_url = snapshot.url;
        document.m_nodesById.reserve(snapshot.nodes.size());
        AddNodes(document, snapshot.nodes, nullptr, 0, nullptr);
        Reindex(document);
    }

    static UpdateCount Apply(Document& document, std::span<const PageUpdate> updates) {
        UpdateCount count;
        bool structure = false;
        for (const PageUpdate& update : updates) {
            Node* node = Find(document, update.node);
            Element* element = node && node->NodeKind() == Node::Kind::Element ? static_cast<Element*>(node) : nullptr;
            bool done = true;
            switch (update.kind) {
            case PageUpdate::Kind::Insert: {
                Node* before = update.before ? Find(document, update.before) : nullptr;
                done = element && (!update.before || (before && before->m_parent == element));
                if (done)
                    AddNodes(document, update.nodes, element, update.node, before);
                structure = structure || done;
                break;
            }
            case PageUpdate::Kind::Remove:
                done = node && node != document.m_root;
                if (done)
                    Unhook(document, *node);
                structure = structure || done;
                break;
            case PageUpdate::Kind::Attribute:
            case PageUpdate::Kind::RemoveAttribute:
                done = element != nullptr;
                if (done)
                    SetAttribute(*element, update);
                break;
            case PageUpdate::Kind::Text:
                done = node && node->NodeKind() != Node::Kind::Element;
                if (done)
                    static_cast<TextNode*>(node)->m_text = PageToAnsi(update.value);
                structure = structure || done; // the title may read it
                break;
            case PageUpdate::Kind::State:
                done = element != nullptr;
                if (done)
                    SetState(*element, update.value, update.checked, update.selected);
                break;
            case PageUpdate::Kind::Visibility:
                done = element != nullptr;
                if (done)
                    element->SetRenderedVisibility(update.visibility);
                break;
            }
            ++(done ? count.applied : count.skipped);
        }
        if (structure)
            Reindex(document);
        return count;
    }

    static std::shared_ptr<Window> MakeFrame(Window& parent) {
        return std::shared_ptr<Window>(new Window(parent.m_shared, &parent, parent.m_depth + 1));
    }

    static void SetFrames(Window& parent, std::vector<std::shared_ptr<Window>> frames) {
        for (const auto& frame : frames)
            frame->m_parent = &parent;
        parent.m_document->m_frames = std::move(frames);
    }

    static Node* Find(const Document& document, std::uint32_t id) {
        const auto it = document.m_nodesById.find(id);
        return it == document.m_nodesById.end() ? nullptr : it->second;
    }

private:
    static bool Attached(const Document& document, const Node& node) {
        return node.m_nodeId && Find(document, node.m_nodeId) == &node;
    }

    static void SetState(Element& element, const std::string& value, bool checked, bool selected) {
        // An empty value needs no live state of its own: most fields of a page are empty.
        if ((element.Tag() == "input" || element.Tag() == "textarea") && (!value.empty() || element.m_live))
            element.Mutable().value = PageToAnsi(value);
        element.m_checked = checked;
        element.m_selected = selected;
    }

    static void SetAttribute(Element& element, const PageUpdate& update) {
        const std::string name = AnsiLowerCase(PageToAnsi(update.name));
        auto& attributes = element.m_attributes;
        const auto it =
            std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == name; });
        if (update.kind == PageUpdate::Kind::RemoveAttribute) {
            if (it != attributes.end())
                attributes.erase(it);
        } else if (it != attributes.end()) {
            it->second = PageToAnsi(update.value);
        } else {
            attributes.emplace_back(name, PageToAnsi(update.value));
        }
        if (name == "style") {
            const std::string* style = element.FindAttribute("style");
            element.Mutable().style = InlineStyle::Parse(style ? *style : std::string_view{});
        }
        if (name == "style" || name == "hidden")
            element.ForgetVisibility();
    }

    // Makes the nodes of a list. A node whose parent is `intoId` goes into `into` before `before` (at the
    // end when null); any other goes at the end of its parent, which the list or the document already has.
    // A node whose parent cannot be found is left out with everything under it.
    static void AddNodes(Document& document, const std::vector<SnapshotNode>& nodes, Element* into,
                         std::uint32_t intoId, Node* before) {
        std::vector<std::pair<Element*, std::uint32_t>> formOwners;
        for (const SnapshotNode& source : nodes) {
            if (!source.id)
                continue;
            Element* parent = nullptr;
            if (source.parent == intoId) {
                parent = into;
            } else {
                Node* found = Find(document, source.parent);
                if (!found || found->NodeKind() != Node::Kind::Element)
                    continue;
                parent = static_cast<Element*>(found);
            }
            if (!parent && (source.kind != SnapshotNode::Kind::Element || document.m_root))
                continue; // only the root element stands at the top of the document
            const std::string tag = AnsiLowerCase(PageToAnsi(source.tag));
            Node* node = nullptr;
            if (Node* earlier = Find(document, source.id)) {
                // The page moved the node in this round: it goes to its new place as the model holds it, with
                // what the add-on set on it (the page's changes to it come as updates of their own).
                if (SameNode(*earlier, source, tag) && parent && !Holds(*earlier, *parent)) {
                    Detach(*earlier);
                    node = earlier;
                    if (node->NodeKind() == Node::Kind::Element)
                        static_cast<Element*>(node)->ForgetVisibility(); // its ancestors are others now
                } else {
                    Unhook(document, *earlier);
                    if (parent && !Attached(document, *parent))
                        continue; // the node held its own new parent, which has just left the document with it
                }
            } else if (const auto removed = document.m_removedById.find(source.id);
                       removed != document.m_removedById.end() && SameNode(*removed->second, source, tag)) {
                // The page puts back a node it took out earlier: the same node, as the list describes it now.
                node = removed->second;
                document.m_removedById.erase(removed);
                if (node->NodeKind() == Node::Kind::Element)
                    Describe(static_cast<Element&>(*node), source);
                else
                    static_cast<TextNode*>(node)->m_text = PageToAnsi(source.text);
            }
            if (!node) {
                if (source.kind == SnapshotNode::Kind::Element) {
                    Element& element = document.m_tree.elements.Emplace(document, tag);
                    Describe(element, source);
                    node = &element;
                } else {
                    const Node::Kind kind =
                        source.kind == SnapshotNode::Kind::Text ? Node::Kind::Text : Node::Kind::Comment;
                    node = &document.m_tree.texts.Emplace(kind, PageToAnsi(source.text));
                }
            }
            if (node->NodeKind() == Node::Kind::Element) {
                // The form a field belongs to follows its new place.
                auto& element = static_cast<Element&>(*node);
                element.m_form = nullptr;
                if (source.form)
                    formOwners.emplace_back(&element, source.form);
            }
            node->m_nodeId = source.id;
            node->m_parent = parent;
            document.m_nodesById[source.id] = node;
            if (!parent) {
                document.m_root = static_cast<Element*>(node);
                continue;
            }
            auto& children = parent->m_children;
            if (parent == into && before) {
                auto at = std::find(children.begin(), children.end(), before);
                children.insert(at, node);
            } else {
                children.push_back(node);
            }
        }
        for (const auto& [element, formId] : formOwners) {
            Node* form = Find(document, formId);
            element->m_form =
                form && form->NodeKind() == Node::Kind::Element && static_cast<Element*>(form)->Tag() == "form"
                    ? static_cast<Element*>(form)
                    : nullptr;
        }
    }

    // Whether `node` is the node a list describes, as the page holds it after moving it: of its kind and tag.
    static bool SameNode(const Node& node, const SnapshotNode& source, const std::string& tag) {
        if (source.kind == SnapshotNode::Kind::Element)
            return node.NodeKind() == Node::Kind::Element && static_cast<const Element&>(node).Tag() == tag;
        return node.NodeKind() == (source.kind == SnapshotNode::Kind::Text ? Node::Kind::Text : Node::Kind::Comment);
    }

    // Whether `node` is `ancestor` or inside it.
    static bool Holds(const Node& ancestor, const Node& node) {
        for (const Node* up = &node; up; up = up->m_parent) {
            if (up == &ancestor)
                return true;
        }
        return false;
    }

    // Takes a node from its parent, keeping it and its subtree in the document's index: it goes in again at
    // once, elsewhere.
    static void Detach(Node& node) {
        if (Element* parent = node.m_parent) {
            auto& children = parent->m_children;
            children.erase(std::remove(children.begin(), children.end(), &node), children.end());
        }
        node.m_parent = nullptr;
    }

    // The element's markup and live state as a list describes them. An element the page put back keeps its
    // object (and so the add-on's connections and references to it); its children come again in the list.
    static void Describe(Element& element, const SnapshotNode& source) {
        for (Node* child : element.m_children)
            child->m_parent = nullptr;
        element.m_children.clear();
        element.m_attributes.clear();
        element.m_attributes.reserve(source.attributes.size());
        for (const auto& [name, value] : source.attributes)
            element.m_attributes.emplace_back(AnsiLowerCase(PageToAnsi(name)), PageToAnsi(value));
        const std::string* style = element.FindAttribute("style");
        if (style || element.m_live)
            element.Mutable().style = InlineStyle::Parse(style ? *style : std::string_view{});
        SetState(element, source.value, source.checked, source.selected);
        element.SetRenderedVisibility(source.visibility);
        element.m_visibility = 0; // worked out again in its new place
    }

    // Takes a node out of the document; it and its subtree stay valid, but no id finds them any more, except
    // as nodes the page took out (for the page to put back).
    static void Unhook(Document& document, Node& node) {
        Detach(node);
        std::vector<Node*> stack{&node};
        while (!stack.empty()) {
            Node* current = stack.back();
            stack.pop_back();
            if (const auto it = document.m_nodesById.find(current->m_nodeId);
                it != document.m_nodesById.end() && it->second == current) {
                document.m_nodesById.erase(it);
                document.m_removedById[current->m_nodeId] = current;
            }
            if (current->NodeKind() == Node::Kind::Element)
                for (Node* child : static_cast<Element*>(current)->m_children)
                    stack.push_back(child);
        }
    }

    // The document's collections, positions, forms' fields and lists' options anew from the tree, as the
    // parser's builder sets them.
    static void Reindex(Document& document) {
        document.m_all.clear();
        document.m_enclosingForms.reset();
        document.m_forms.clear();
        document.m_body = document.m_titleElement = nullptr;
        if (!document.m_root)
            return;
        struct Pending {
            Element* element;
            Element* select;
        };
        std::vector<Pending> stack{{document.m_root, nullptr}};
        std::vector<std::pair<Element*, Element*>> options;
        while (!stack.empty()) {
            const Pending pending = stack.back();
            stack.pop_back();
            Element& element = *pending.element;
            element.m_index = document.m_all.size();
            document.m_all.push_back(&element);
            if (element.m_live)
                element.m_live->items.clear();
            const std::string& tag = element.Tag();
            PageTreeBuilder::NoteLandmark(document, element);
            element.m_select = tag == "option" ? pending.select : nullptr;
            if (element.m_select)
                options.emplace_back(pending.select, &element);
            Element* select = tag == "select" ? &element : pending.select;
            const auto& children = element.m_children;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->NodeKind() == Node::Kind::Element)
                    stack.push_back({static_cast<Element*>(*it), select});
        }
        for (Element* element : document.m_all) {
            if (element->m_form && !Attached(document, *element->m_form))
                element->m_form = nullptr;
            if (element->m_form && element->IsFormControl())
                element->m_form->Mutable().items.push_back(element);
        }
        for (const auto& [select, option] : options)
            select->Mutable().items.push_back(option);
        document.m_title = document.m_titleElement ? document.m_titleElement->TextContent() : std::string{};
    }
};

} // namespace ovra::detail

namespace ovra {

void LoadSnapshot(Window& window, const PageSnapshot& snapshot) {
    detail::PageSnapshotBuilder::Load(window, snapshot);
}

UpdateCount ApplyPageUpdates(Document& document, std::span<const PageUpdate> updates) {
    return detail::PageSnapshotBuilder::Apply(document, updates);
}

Node* FindPageNode(const Document& document, std::uint32_t id) {
    return detail::PageSnapshotBuilder::Find(document, id);
}

std::shared_ptr<Window> MakeFrameWindow(Window& parent) {
    return detail::PageSnapshotBuilder::MakeFrame(parent);
}

void SetFrameWindows(Window& parent, std::vector<std::shared_ptr<Window>> frames) {
    detail::PageSnapshotBuilder::SetFrames(parent, std::move(frames));
}

} // namespace ovra
