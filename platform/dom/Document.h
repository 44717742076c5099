#pragma once
// A page's document: the element tree with its collections (`all`, `forms`, frames), address and title,
// `write`/`close`, print preview, and the log of the changes the add-on made.

#include "platform/dom/NodeBlocks.h"
#include "platform/dom/PageNode.h"
#include "platform/dom/PageTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ovra {

class Window;
namespace detail {
class EnclosingForms;
class PageTreeBuilder;
class PageSnapshotBuilder;
} // namespace detail

class Document : public std::enable_shared_from_this<Document> {
public:
    explicit Document(Window& window);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The window that shows the document; null once that window is gone.
    [[nodiscard]] Window* ParentWindow() const { return m_window; }
    [[nodiscard]] const std::string& Url() const { return m_url; }
    [[nodiscard]] std::string Title() const;
    void SetTitle(std::string_view title, ChangeSource source);

    [[nodiscard]] const std::vector<Element*>& All() const { return m_all; }     // document order
    [[nodiscard]] const std::vector<Element*>& Forms() const { return m_forms; } // document order
    // The form that holds the element at `index` of `all` (see EnclosingForms.h); worked out for the whole
    // document at the first ask after the tree changed.
    [[nodiscard]] Element* EnclosingFormAt(std::size_t index) const;
    [[nodiscard]] Element* Body() const { return m_body; }
    [[nodiscard]] Element* DocumentElement() const { return m_root; }
    // The windows of the frame and iframe elements, in document order.
    [[nodiscard]] const std::vector<std::shared_ptr<Window>>& Frames() const { return m_frames; }

    // `write` gathers markup; `close` makes it the document (frames included), as a browser does when a
    // loaded page is written to.
    void Write(std::string_view html);
    void Close();

    // `Exec` of print preview: counted, since there is no printer here.
    void ExecPrintPreview() { ++m_printPreviews; }
    [[nodiscard]] int PrintPreviewCount() const { return m_printPreviews; }

    [[nodiscard]] const std::vector<PageChange>& Changes() const { return m_changes; }
    std::vector<PageChange> TakeChanges() { return std::exchange(m_changes, {}); }
    void RecordChange(PageChange change) { m_changes.push_back(std::move(change)); }

    // The slot the COM facade keeps its object in.
    std::shared_ptr<void>& FacadeSlot() const { return m_facade; }
    // The element objects of the COM facade that someone holds, by element (not owned): an element keeps
    // one object while it is held, and an element whose object nobody holds costs nothing for it.
    std::unordered_map<const Element*, void*>& HeldElementObjects() const { return m_heldElementObjects; }

private:
    friend class Window;
    friend class detail::PageTreeBuilder;
    friend class detail::PageSnapshotBuilder;

    Window* m_window;
    std::string m_url;
    std::string m_title;
    // The nodes, in blocks: a page's thousands of nodes cost few allocations, and none of them moves.
    struct Tree {
        detail::NodeBlocks<Element> elements;
        detail::NodeBlocks<TextNode> texts;
    };
    Tree m_tree;
    // Trees replaced by `write`/`close`: kept, since the add-on may still hold their elements.
    std::vector<Tree> m_retired;
    std::vector<Element*> m_all;
    std::vector<Element*> m_forms;
    mutable std::unique_ptr<detail::EnclosingForms> m_enclosingForms; // dropped whenever `all` is rebuilt
    Element* m_root = nullptr;
    Element* m_body = nullptr;
    Element* m_titleElement = nullptr;
    std::vector<std::shared_ptr<Window>> m_frames;
    std::string m_written;
    bool m_writing = false;
    int m_printPreviews = 0;
    std::vector<PageChange> m_changes;
    // A mirrored page's nodes by their live page id (empty for a parsed page), and those the page took out: a
    // node it puts back (it moved the node) is the same node, not a new one.
    std::unordered_map<std::uint32_t, Node*> m_nodesById;
    std::unordered_map<std::uint32_t, Node*> m_removedById;
    mutable std::shared_ptr<void> m_facade;
    mutable std::unordered_map<const Element*, void*> m_heldElementObjects;
};

} // namespace ovra
