/*
 * Plain rules for the QuickForms tree. They cover the order of siblings, and each item's style and
 * colour from its kind, its site's disabled state, the current page's marks, and hover or
 * selection. They also give the header's picture index and the value hint text. Helpers find the
 * site record above a node and turn a 0xRRGGBB constant into a colour.
 */
#include "browser/formsbar/FormsTreeDrawing.h"

#include "core/PageKeys.h"

namespace ovra {

namespace {

// Sites and the forms of local files share the root; the forms go after every site.
int RootRank(const TNodeInfo& info) {
    return info.Kind == NodeKind::Site ? 0 : 1;
}

const TNodeInfo* SiteOf(const TreeNode& node) {
    const TNodeInfo* info = InfoOf(&node);
    // A form's site is its parent, a field's its grandparent, and a site is its own; a form at the
    // root gets null and so never counts as disabled.
    const TreeNode* site = info->Kind == NodeKind::Form    ? node.Parent()
                           : info->Kind == NodeKind::Field ? (node.Parent() ? node.Parent()->Parent() : nullptr)
                                                           : &node;
    return InfoOf(site);
}

constexpr ColorValue Hex(unsigned rgb) {
    // Splits 0xRRGGBB into RGB's three arguments, e.g. 0x1370AB gives 0x13, 0x70, 0xAB.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

int TreeCompare(const TreeNode& a, const TreeNode& b) {
    const TNodeInfo* x = InfoOf(&a);
    const TNodeInfo* y = InfoOf(&b);
    if (!x || !y)
        return 0;
    // If either node is a field, both are ordered by text with -1, 0 or 1.
    if (x->Kind == NodeKind::Field || y->Kind == NodeKind::Field)
        return a.Text().compare(b.Text()) < 0 ? -1 : (a.Text() == b.Text() ? 0 : 1);
    // Kinds are ranked only among root siblings: a site against a form gives 0 - 1 = -1, so the
    // site goes first.
    if (!a.Parent() && RootRank(*x) != RootRank(*y))
        return RootRank(*x) - RootRank(*y);
    // A higher rating goes first, e.g. 7 against 3 gives -1; equal ratings give 0.
    return x->Rating > y->Rating ? -1 : (x->Rating < y->Rating ? 1 : 0);
}

ItemStyle TreeItemStyle(const TreeNode& node, ItemState state, const CurrentPageMarks& marks) {
    const TNodeInfo* info = InfoOf(&node);
    if (!info)
        return {};
    const TNodeInfo* site = SiteOf(node);
    // Only State 1 counts as disabled.
    const bool siteDisabled = site && site->State == 1;
    switch (info->Kind) {
    case NodeKind::Site: {
        const bool current = info->Key == marks.site;
        // A disabled site stays grey even when it is the current page's site; hover or being
        // current then only sets the second flag.
        if (siteDisabled)
            return {true, state.hot || current, false, Hex(0x909090)};
        if (current)
            return {true, true, false, Hex(0xFF1313)};
        if (state.hot)
            return {true, true, false, Hex(0x074DE5)};
        if (state.selected)
            return {true, true, false, Hex(0x428EFF)};
        return {true, false, false, Hex(0x1370AB)};
    }
    case NodeKind::Form: {
        const bool current = IndexOfSubstr(&marks.forms, info->Key, false) >= 0;
        if (current)
            return {false, true, false, siteDisabled ? Hex(0x707070) : Hex(0xFF1313)};
        if (siteDisabled)
            return {false, state.hot, false, Hex(0x909090)};
        break;
    }
    case NodeKind::Field:
        // A switched-off field (State 0 or more) is drawn grey, whatever its site or state.
        if (info->State >= 0)
            return {false, false, true, Hex(0xA0A0A0)};
        if (siteDisabled)
            return {false, state.hot, false, Hex(0xA0A0A0)};
        break;
    }
    if (state.hot)
        return {false, true, false, Hex(0x074DE5)};
    if (state.selected)
        return {false, true, false, Hex(0x428EFF)};
    return {false, false, false, Hex(0x03509B)};
}

int ProfilePictureIndex(bool locked, bool loaded) {
    // Index 2 is never returned.
    if (locked)
        return loaded ? 4 : 3;
    return loaded ? 0 : 1;
}

std::string ValueHintText(const TreeNode* node) {
    const TNodeInfo* info = InfoOf(node);
    if (!info || info->Content.empty())
        return "empty";
    if (info->Secret)
        return "********"; // the length stays hidden too
    return info->Content;
}

} // namespace ovra
