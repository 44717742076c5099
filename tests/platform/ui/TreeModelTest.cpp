// The tree model under the tree views: records sort their nodes as they come (equal ones keep their
// order), the walk in tree order and by visible rows, deletions that let go of the selection and first row,
// expansion events, and what a view hears (pairs of begin and end, one reset while updates are suspended).

#include "platform/ui/TreeModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovra {
namespace {

struct Rank final : TreeNodeData {
    explicit Rank(int r) : rank(r) {}
    int rank;
};

// Records each notification as a string, so a test can compare the whole sequence a view would
// hear in one check.
class Recorder final : public TreeObserver {
public:
    std::vector<std::string> heard;
    void BeginInsert(TreeNode*, int row) override { heard.push_back("insert " + std::to_string(row)); }
    void EndInsert() override { heard.push_back("/insert"); }
    void BeginRemove(TreeNode*, int first, int last) override {
        heard.push_back("remove " + std::to_string(first) + "-" + std::to_string(last));
    }
    void EndRemove() override { heard.push_back("/remove"); }
    void BeginReset() override { heard.push_back("reset"); }
    void EndReset() override { heard.push_back("/reset"); }
    void NodeChanged(TreeNode* node) override { heard.push_back("changed " + node->Text()); }
    void ExpandedChanged(TreeNode* node) override { heard.push_back("expanded " + node->Text()); }
    void SelectionChanged() override { heard.push_back("selection"); }
    void TopItemChanged() override { heard.push_back("top"); }
    void Invalidate() override { heard.push_back("invalidate"); }
};

class TreeModelTest : public ::testing::Test {
protected:
    TreeModelTest() {
        tree.SetCompare([](const TreeNode& a, const TreeNode& b) {
            // Returns b's rank minus a's. The result is negative when a ranks higher (5 against 1
            // gives 1 - 5 = -4), which puts higher ranks first.
            return static_cast<Rank*>(b.Data())->rank - static_cast<Rank*>(a.Data())->rank; // higher first
        });
    }
    TreeNode* Add(TreeNode* parent, const std::string& text, int rank) {
        return tree.Add(parent, text, 0, 0, std::make_unique<Rank>(rank));
    }
    // Walks the tree in order with First and Next, prefixing each text with one dot per level; b's
    // child "..." at level 1 prints as "....".
    std::string Order() const {
        std::string out;
        for (TreeNode* node = tree.First(); node; node = tree.Next(node))
            out += std::string(static_cast<size_t>(node->Level()), '.') + node->Text() + " ";
        return out;
    }

    TreeModel tree;
};

TEST_F(TreeModelTest, RecordsSortTheirNodesAndEqualOnesKeepTheirOrder) {
    Add(nullptr, "a", 1);
    TreeNode* b = Add(nullptr, "b", 5);
    Add(nullptr, "c", 1);
    Add(nullptr, "d", 5);
    Add(b, "b2", 3);
    tree.Add(b, "...", -1, -1, nullptr);
    // Trace: b and d (rank 5) come before a and c (rank 1), each pair in the order added. Under b,
    // b2 precedes the node without a record.
    EXPECT_EQ(Order(), "b .b2 .... d a c ") << "a node without record goes last";
    tree.SetText(b, "z");
    EXPECT_EQ(tree.Roots().front()->Text(), "z") << "a new text sorts nothing again";
    // Each root's Index equals its position in Roots after the sorted inserts.
    for (size_t i = 0; i < tree.Roots().size(); ++i)
        EXPECT_EQ(tree.Roots()[i]->Index(), static_cast<int>(i));
}

TEST_F(TreeModelTest, VisibleRowsFollowExpansionAndDeletionLetsGoOfSelectionAndTop) {
    TreeNode* a = Add(nullptr, "a", 3);
    TreeNode* a1 = Add(a, "a1", 1);
    Add(a1, "a11", 1);
    TreeNode* b = Add(nullptr, "b", 2);
    std::vector<std::string> events;
    tree.SetExpansionEvents([&](TreeNode& n) { events.push_back("expanding " + n.Text()); },
                            [&](TreeNode& n) { events.push_back("expanded " + n.Text()); },
                            [&](TreeNode& n) { events.push_back("collapsed " + n.Text()); });
    // a (rank 3) sorts before b (rank 2), so while a is collapsed the visible row before b is a
    // itself.
    EXPECT_EQ(tree.PrevVisible(b), a);
    tree.Expand(a);
    tree.Expand(a1);
    tree.Expand(b); // no children: no events
    EXPECT_EQ(tree.PrevVisible(b)->Text(), "a11");
    // The visible rows are a, a1, a11 and b. Collapsing a hides its whole subtree, leaving a and
    // b.
    EXPECT_EQ(tree.VisibleNodes().size(), 4u);
    tree.Collapse(a);
    EXPECT_EQ(tree.VisibleNodes().size(), 2u);
    EXPECT_EQ(events,
              (std::vector<std::string>{"expanding a", "expanded a", "expanding a1", "expanded a1", "collapsed a"}));

    tree.Select(a1);
    tree.SetTopItem(a1);
    // Deleting a takes a1 with it, so the selection and top row that pointed at a1 become null.
    tree.Delete(a);
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(tree.TopItem(), nullptr);
    EXPECT_EQ(Order(), "b ");
}

TEST_F(TreeModelTest, AViewHearsPairedChangesAndOneResetWhileUpdatesAreSuspended) {
    Recorder view;
    tree.SetObserver(&view);
    TreeNode* a = Add(nullptr, "a", 1);
    Add(nullptr, "b", 2);
    tree.Add(a, "...", -1, -1, nullptr);
    tree.DeleteChildren(a);
    tree.BeginUpdate();
    Add(nullptr, "c", 0);
    tree.Delete(a);
    tree.EndUpdate();
    // Trace: a inserts at row 0, then b (rank 2) also at row 0 ahead of a, then the placeholder at
    // row 0 under a; DeleteChildren then removes row 0-0. The insert and delete made between
    // BeginUpdate and EndUpdate are heard only as one reset.
    EXPECT_EQ(view.heard, (std::vector<std::string>{"insert 0", "/insert", "insert 0", "/insert", "insert 0", "/insert",
                                                    "remove 0-0", "/remove", "reset", "/reset"}));
    // Detached so the tree keeps no pointer to the recorder once the recorder's scope ends.
    tree.SetObserver(nullptr);
}

} // namespace
} // namespace ovra
