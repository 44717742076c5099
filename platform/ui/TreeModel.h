#pragma once
// The tree of a tree view without the view: nodes with a text, two picture indexes (normal and selected), an
// expanded flag and a record of the owner's making, kept sorted by the owner's order as records arrive.
// The selected node, the first visible row and the suspended updates of the platform's tree control live
// here too, so the logic of a form runs and is tested without a display; platform/ui/qt shows the model.
//
// Node pointers stay valid until their node is deleted (or the tree cleared).

#include "platform/ui/Desktop.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ovra {

// How one item is drawn: font style and text colour.
struct ItemStyle {
    bool bold = false;
    bool underline = false;
    bool strikeOut = false;
    ColorValue color = 0;
    bool operator==(const ItemStyle&) const = default;
};

// What the drawing of one item depends on besides the item itself.
struct ItemState {
    bool hot = false;      // under the mouse
    bool selected = false; // the tree's selected item
};

// The record a node carries; the tree owns it and frees it with the node.
class TreeNodeData {
public:
    virtual ~TreeNodeData() = default;
};

class TreeNode {
public:
    [[nodiscard]] const std::string& Text() const { return m_text; }
    [[nodiscard]] int ImageIndex() const { return m_image; }
    [[nodiscard]] int SelectedIndex() const { return m_selectedImage; }
    [[nodiscard]] TreeNodeData* Data() const { return m_data.get(); }
    [[nodiscard]] TreeNode* Parent() const { return m_parent; }
    [[nodiscard]] bool Expanded() const { return m_expanded; }
    [[nodiscard]] const std::vector<std::unique_ptr<TreeNode>>& Children() const { return m_children; }
    [[nodiscard]] TreeNode* FirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }
    [[nodiscard]] bool HasChildren() const { return !m_children.empty(); }
    // Position among its siblings (the root nodes for a root node).
    [[nodiscard]] int Index() const { return m_index; }
    [[nodiscard]] int Level() const;

private:
    friend class TreeModel;
    std::string m_text;
    int m_image = -1;
    int m_selectedImage = -1;
    std::unique_ptr<TreeNodeData> m_data;
    TreeNode* m_parent = nullptr;
    bool m_expanded = false;
    int m_index = 0;
    std::vector<std::unique_ptr<TreeNode>> m_children;
};

// What a view learns of the tree. Structural changes come in Begin/End pairs, so a view can keep its own
// indexes in step. While updates are suspended a view gets one reset around all changes instead.
class TreeObserver {
public:
    virtual ~TreeObserver() = default;
    virtual void BeginInsert(TreeNode* parent, int row) = 0;
    virtual void EndInsert() = 0;
    virtual void BeginRemove(TreeNode* parent, int first, int last) = 0;
    virtual void EndRemove() = 0;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
    virtual void NodeChanged(TreeNode* node) = 0;
    virtual void ExpandedChanged(TreeNode* node) = 0;
    virtual void SelectionChanged() = 0;
    virtual void TopItemChanged() = 0;
    // Everything is to be drawn again (marks changed).
    virtual void Invalidate() = 0;
};

class TreeModel {
public:
    // The order of siblings: negative when `a` goes before `b`. Both carry a record.
    using Compare = std::function<int(const TreeNode& a, const TreeNode& b)>;
    // Expansion events: Expanding before a node opens (it may change the node's children), Expanded after,
    // Collapsed after a node closed.
    using NodeEvent = std::function<void(TreeNode& node)>;

    TreeModel() = default;
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;

    void SetCompare(Compare compare) { m_compare = std::move(compare); }
    void SetExpansionEvents(NodeEvent expanding, NodeEvent expanded, NodeEvent collapsed);
    void SetObserver(TreeObserver* observer) { m_observer = observer; }

    [[nodiscard]] const std::vector<std::unique_ptr<TreeNode>>& Roots() const { return m_roots; }
    [[nodiscard]] bool Empty() const { return m_roots.empty(); }

    // Adds a node under `parent` (null: a root node). A node with a record takes its place among its siblings
    // by the order (after those it ranks equal with, so equal nodes keep the order they came in); a node
    // without one goes last.
    TreeNode* Add(TreeNode* parent, std::string text, int image, int selectedImage, std::unique_ptr<TreeNodeData> data);
    // Deletes a node with its children and records; the selection and first row let go of them.
    void Delete(TreeNode* node);
    void DeleteChildren(TreeNode* node);
    void Clear();
    // A new text; the siblings are not sorted again.
    void SetText(TreeNode* node, std::string text);

    // Opens a node that has children (Expanding, then Expanded); nothing for a childless or open node.
    void Expand(TreeNode* node);
    void Collapse(TreeNode* node);

    [[nodiscard]] TreeNode* Selected() const { return m_selected; }
    void Select(TreeNode* node);
    // The node shown as the first row of the view; null: the first node.
    [[nodiscard]] TreeNode* TopItem() const { return m_top; }
    void SetTopItem(TreeNode* node);
    void Invalidate();

    // Every node in tree order (each node before its children), whether shown or not.
    [[nodiscard]] TreeNode* First() const { return m_roots.empty() ? nullptr : m_roots.front().get(); }
    [[nodiscard]] TreeNode* Next(const TreeNode* node) const;
    // The row shown above `node` (null for the first one).
    [[nodiscard]] TreeNode* PrevVisible(const TreeNode* node) const;
    [[nodiscard]] std::vector<TreeNode*> VisibleNodes() const;

    // Suspended updates: a view hears one reset around everything done in between. Nested calls count.
    void BeginUpdate();
    void EndUpdate();

private:
    std::vector<std::unique_ptr<TreeNode>>& SiblingsOf(TreeNode* parent);
    void Renumber(std::vector<std::unique_ptr<TreeNode>>& siblings, size_t from);
    void Forget(const TreeNode* node);
    [[nodiscard]] bool Notifying() const { return m_observer && m_updateCount == 0; }

    std::vector<std::unique_ptr<TreeNode>> m_roots;
    Compare m_compare;
    NodeEvent m_expanding, m_expanded, m_collapsed;
    TreeObserver* m_observer = nullptr;
    TreeNode* m_selected = nullptr;
    TreeNode* m_top = nullptr;
    int m_updateCount = 0;
};

} // namespace ovra
