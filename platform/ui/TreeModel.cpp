/*
 * Keeps a tree of owned nodes, each holding its parent pointer and its index among its siblings,
 * and reports changes to an optional observer unless updates are suspended. Add, Delete and
 * DeleteChildren bracket each structural change with Begin/End calls and renumber siblings. This
 * keeps Index equal to the vector position, which Delete, Next and PrevVisible rely on. Before
 * nodes are destroyed, the selection and top item let go of them if they lie in the removed
 * subtree. BeginUpdate and EndUpdate replace the single notifications with one reset, counting
 * nested calls.
 */
#include "platform/ui/TreeModel.h"

#include <algorithm>

namespace ovra {

namespace {

// Walks up the parent chain from `node`. It is true when `node` is `ancestor` itself or lies below
// it, and false for a null `node`.
bool IsWithin(const TreeNode* node, const TreeNode* ancestor) {
    for (; node; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

} // namespace

// Counts the ancestors: a root node is level 0 and its child is level 1.
int TreeNode::Level() const {
    int level = 0;
    for (const TreeNode* up = m_parent; up; up = up->m_parent)
        ++level;
    return level;
}

void TreeModel::SetExpansionEvents(NodeEvent expanding, NodeEvent expanded, NodeEvent collapsed) {
    m_expanding = std::move(expanding);
    m_expanded = std::move(expanded);
    m_collapsed = std::move(collapsed);
}

std::vector<std::unique_ptr<TreeNode>>& TreeModel::SiblingsOf(TreeNode* parent) {
    return parent ? parent->m_children : m_roots;
}

void TreeModel::Renumber(std::vector<std::unique_ptr<TreeNode>>& siblings, size_t from) {
    for (size_t i = from; i < siblings.size(); ++i)
        siblings[i]->m_index = static_cast<int>(i);
}

TreeNode* TreeModel::Add(TreeNode* parent, std::string text, int image, int selectedImage,
                         std::unique_ptr<TreeNodeData> data) {
    auto node = std::make_unique<TreeNode>();
    node->m_text = std::move(text);
    node->m_image = image;
    node->m_selectedImage = selectedImage;
    node->m_data = std::move(data);
    node->m_parent = parent;
    auto& siblings = SiblingsOf(parent);
    // The siblings are kept sorted, so the new node's place is after the last one that does not rank after
    // it: what a stable sort after appending it would give.
    auto at = siblings.end();
    if (node->m_data && m_compare) {
        // upper_bound yields the first sibling that ranks after the new node. A sibling without a
        // record never counts as ranking after it. Example: with sibling ranks 1, 2, 2, 3, a new
        // node of rank 2 lands at row 3, after both equal ones.
        at = std::upper_bound(siblings.begin(), siblings.end(), node, [this](const auto& added, const auto& other) {
            return other->m_data && m_compare(*added, *other) < 0;
        });
    }
    // The row is taken before inserting, because the observer must hear it before the insert, and
    // the insert invalidates `at`.
    const auto row = static_cast<int>(at - siblings.begin());
    if (Notifying())
        m_observer->BeginInsert(parent, row);
    TreeNode* added = siblings.insert(at, std::move(node))->get();
    // Every sibling from the new row on has moved one place, so their indexes are rewritten.
    Renumber(siblings, static_cast<size_t>(row));
    if (Notifying())
        m_observer->EndInsert();
    return added;
}

void TreeModel::Forget(const TreeNode* node) {
    if (IsWithin(m_selected, node)) {
        m_selected = nullptr;
        if (Notifying())
            m_observer->SelectionChanged();
    }
    if (IsWithin(m_top, node))
        m_top = nullptr;
}

void TreeModel::Delete(TreeNode* node) {
    if (!node)
        return;
    Forget(node);
    auto& siblings = SiblingsOf(node->m_parent);
    // The stored index doubles as the vector position, so this relies on Renumber having kept it
    // current.
    const int row = node->m_index;
    if (Notifying())
        m_observer->BeginRemove(node->m_parent, row, row);
    // Erasing destroys the node's whole subtree. That is why Forget and BeginRemove had to come
    // first, while the pointers were still valid.
    siblings.erase(siblings.begin() + row);
    Renumber(siblings, static_cast<size_t>(row));
    if (Notifying())
        m_observer->EndRemove();
}

void TreeModel::DeleteChildren(TreeNode* node) {
    if (!node || node->m_children.empty())
        return;
    for (const auto& child : node->m_children)
        Forget(child.get());
    if (Notifying())
        m_observer->BeginRemove(node, 0, static_cast<int>(node->m_children.size()) - 1);
    node->m_children.clear();
    // A node left without children is marked closed, matching Expand's refusal to open a childless
    // node.
    node->m_expanded = false;
    if (Notifying())
        m_observer->EndRemove();
}

void TreeModel::Clear() {
    if (Notifying())
        m_observer->BeginReset();
    // No SelectionChanged is sent here; the reset around the clear covers it.
    m_selected = nullptr;
    m_top = nullptr;
    m_roots.clear();
    if (Notifying())
        m_observer->EndReset();
}

void TreeModel::SetText(TreeNode* node, std::string text) {
    node->m_text = std::move(text);
    if (Notifying())
        m_observer->NodeChanged(node);
}

void TreeModel::Expand(TreeNode* node) {
    if (!node || node->m_expanded || node->m_children.empty())
        return;
    if (m_expanding)
        m_expanding(*node);
    // Checked again because the Expanding event may have removed every child.
    if (node->m_children.empty())
        return;
    node->m_expanded = true;
    if (Notifying())
        m_observer->ExpandedChanged(node);
    if (m_expanded)
        m_expanded(*node);
}

void TreeModel::Collapse(TreeNode* node) {
    if (!node || !node->m_expanded)
        return;
    node->m_expanded = false;
    if (Notifying())
        m_observer->ExpandedChanged(node);
    if (m_collapsed)
        m_collapsed(*node);
}

void TreeModel::Select(TreeNode* node) {
    if (m_selected == node)
        return;
    m_selected = node;
    if (Notifying())
        m_observer->SelectionChanged();
}

void TreeModel::SetTopItem(TreeNode* node) {
    m_top = node;
    if (Notifying())
        m_observer->TopItemChanged();
}

void TreeModel::Invalidate() {
    if (Notifying())
        m_observer->Invalidate();
}

// Pre-order step that ignores expansion. It goes to the first child, or else to the next sibling
// of the node or of its nearest ancestor that has one.
TreeNode* TreeModel::Next(const TreeNode* node) const {
    if (!node)
        return nullptr;
    if (!node->m_children.empty())
        return node->m_children.front().get();
    for (; node; node = node->m_parent) {
        const auto& siblings = node->m_parent ? node->m_parent->m_children : m_roots;
        const auto next = static_cast<size_t>(node->m_index) + 1;
        if (next < siblings.size())
            return siblings[next].get();
    }
    return nullptr;
}

// For a first child the row above is the parent. Otherwise it is the previous sibling's deepest
// last descendant that is open all the way down.
TreeNode* TreeModel::PrevVisible(const TreeNode* node) const {
    if (!node)
        return nullptr;
    const auto& siblings = node->m_parent ? node->m_parent->m_children : m_roots;
    if (node->m_index == 0)
        return node->m_parent;
    TreeNode* prev = siblings[static_cast<size_t>(node->m_index) - 1].get();
    while (prev->m_expanded && !prev->m_children.empty())
        prev = prev->m_children.back().get();
    return prev;
}

std::vector<TreeNode*> TreeModel::VisibleNodes() const {
    std::vector<TreeNode*> rows;
    // Held in a std::function so the lambda can call itself for each open node's children.
    std::function<void(const std::vector<std::unique_ptr<TreeNode>>&)> walk = [&](const auto& nodes) {
        for (const auto& node : nodes) {
            rows.push_back(node.get());
            if (node->m_expanded)
                walk(node->m_children);
        }
    };
    walk(m_roots);
    return rows;
}

void TreeModel::BeginUpdate() {
    // Only the outermost BeginUpdate sends BeginReset. Notifying is false until the count returns
    // to zero.
    if (m_updateCount++ == 0 && m_observer)
        m_observer->BeginReset();
}

void TreeModel::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative.
    if (m_updateCount > 0 && --m_updateCount == 0 && m_observer)
        m_observer->EndReset();
}

} // namespace ovra
