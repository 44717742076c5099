#pragma once
// TNodeInfo, the record of a node of the QuickForms bar's tree: what the node stands for in the quick-form
// files. The placeholder child "..." of a site whose forms are not read yet carries none.

#include "platform/ui/TreeModel.h"

#include <cstdint>
#include <string>

namespace ovra {

enum class NodeKind : int32_t { Site = 1, Form = 2, Field = 3 };

struct TNodeInfo final : TreeNodeData {
    NodeKind Kind = NodeKind::Site;
    // A site: its site key; a form, and each of its fields: the form key.
    std::string Key;
    // Where the node is stored in its parent's section: "" for a site, the "f" entry of a form, the key of a
    // field's ".value" or ".name" entry.
    std::string Entry;
    // A site: its key; a form: its page address; a field: the stored value (or the linked profile key).
    std::string Content;
    // The decrypted "ov_count" of a site or form; -1 for a field.
    int32_t Rating = 0;
    // A site: 1 when disabled; a field: 0 or more when its entry is switched off, else -1; a form: 0.
    int32_t State = 0;
    // A field whose stored type is "password": its value is never shown in a hint.
    bool Secret = false;

    TNodeInfo() = default;
    TNodeInfo(NodeKind kind, std::string key, std::string entry, std::string content, int32_t rating, int32_t state)
        : Kind(kind), Key(std::move(key)), Entry(std::move(entry)), Content(std::move(content)), Rating(rating),
          State(state) {}
};

// The record of a node, or null for a node without one (or no node).
[[nodiscard]] inline TNodeInfo* InfoOf(const TreeNode* node) {
    return node ? static_cast<TNodeInfo*>(node->Data()) : nullptr;
}

// The pictures of the tree's image list by index.
inline constexpr int kSiteImage = 0;
inline constexpr int kSubmittedFormImage = 2;
inline constexpr int kFormImage = 3;
inline constexpr int kFieldImage = 4;
inline constexpr int kSelectedFieldImage = 5;

// The placeholder child's text.
inline constexpr char kPlaceholderText[] = "...";

} // namespace ovra
