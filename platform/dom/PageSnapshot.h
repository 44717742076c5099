#pragma once
// A live page's document as its page-side script writes it down: a node list in document order, each node
// with the live page's id for it. The page model builds a document from such a list, so that the model
// holds the tree the browser really shows (scripts run, noscript left out, misnested forms as the browser
// resolved them), and later keeps it in step with in-place updates as the page changes.
//
// Texts arrive as UTF-8 and are held in the model's Windows-1252, like every page text.

#include "platform/dom/PageTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ovra {

class Document;
class Node;
class Window;

struct SnapshotNode {
    enum class Kind { Element, Text, Comment };
    std::uint32_t id = 0;     // the live page's id of the node, never 0 and never used twice on a page
    std::uint32_t parent = 0; // the id of the element it is a child of; 0 at the top of the document
    Kind kind = Kind::Element;
    std::string tag; // elements: the local name
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // text and comment nodes
    // Live state, as the page shows it now.
    std::string value;      // input and textarea: the value shown
    bool checked = false;   // input
    bool selected = false;  // option
    std::uint32_t form = 0; // a field: the id of the form it belongs to as the page decided it; 0 for none
    RenderedVisibility visibility = RenderedVisibility::Unknown; // a field: whether the user can see it
};

// In a node list each node follows its parent, and siblings follow each other in their order.
struct PageSnapshot {
    std::string url;
    std::vector<SnapshotNode> nodes;
};

// One change of a live page after its snapshot.
struct PageUpdate {
    enum class Kind {
        Insert,          // `nodes` (a node list whose top nodes have `node` as parent) go into `node`, before
                         // the child `before`, at the end when `before` is 0
        Remove,          // `node` and everything under it leave the document
        Attribute,       // `node`'s attribute `name` is set to `value`
        RemoveAttribute, // `node`'s attribute `name` is removed
        Text,            // the text or comment node `node` reads `value`
        State,           // `node`'s live state: `value`, `checked`, `selected` as in SnapshotNode
        Visibility,      // whether the user can see the field `node` now: `visibility`
    };
    Kind kind = Kind::Insert;
    std::uint32_t node = 0;
    std::uint32_t before = 0;
    std::vector<SnapshotNode> nodes;
    std::string name;
    std::string value;
    bool checked = false;
    bool selected = false;
    RenderedVisibility visibility = RenderedVisibility::Unknown;
};

struct UpdateCount {
    int applied = 0;
    int skipped = 0; // updates naming a node the document no longer has (or never had)
};

// Replaces the window's document with one built from the snapshot. Its frames are not loaded: a mirror
// adds them with MakeFrameWindow and SetFrameWindows.
void LoadSnapshot(Window& window, const PageSnapshot& snapshot);

// Applies updates in order, in place: elements that stay keep their identity, elements removed stay valid
// for whoever holds them but are out of the document. An update naming a node that is not in the document
// is skipped and counted, never applied to another node.
UpdateCount ApplyPageUpdates(Document& document, std::span<const PageUpdate> updates);

// The node of the document with that live page id; null when the document has none.
[[nodiscard]] Node* FindPageNode(const Document& document, std::uint32_t id);

// A new window for a frame of `parent`'s page, showing an empty document until a snapshot is loaded into it.
[[nodiscard]] std::shared_ptr<Window> MakeFrameWindow(Window& parent);
// The frame windows of `parent`'s document, in the document order of their frame elements.
void SetFrameWindows(Window& parent, std::vector<std::shared_ptr<Window>> frames);

} // namespace ovra
