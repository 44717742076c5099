#pragma once
// How the QuickForms bar orders and draws its tree: the order of siblings, each item's font style and colour
// by what it is and its state, the header's profile picture, and the text of the value hint. Plain rules
// without a display; the Qt view asks them for every item it paints.

#include "browser/formsbar/TNodeInfo.h"
#include "platform/ui/Desktop.h"

#include <string>
#include <vector>

namespace ovra {

// TreeCompare: sites and forms by higher rating first (forms of local files, at the root, after every site);
// fields by text, byte by byte. Negative when `a` goes first.
[[nodiscard]] int TreeCompare(const TreeNode& a, const TreeNode& b);

// The marks of the page the browser shows.
struct CurrentPageMarks {
    std::string site;               // CurrentSite
    std::vector<std::string> forms; // CurrentForms
};

// The style of an item with a record (the placeholder has none and is drawn plainly).
[[nodiscard]] ItemStyle TreeItemStyle(const TreeNode& node, ItemState state, const CurrentPageMarks& marks);

// The header's picture in the large image list: 0 loaded, 1 not loaded, 3 locked and not loaded, 4 locked
// and loaded.
[[nodiscard]] int ProfilePictureIndex(bool locked, bool loaded);

// The value hint of the node under the mouse: its content, "empty" for an empty one or a node without
// record; a stored password shows as asterisks, never in clear.
[[nodiscard]] std::string ValueHintText(const TreeNode* node);

} // namespace ovra
