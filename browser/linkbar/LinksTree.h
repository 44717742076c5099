#pragma once
// What the Linking bar shows of the window's profile, without Qt: the tree of sections and keys under their
// display captions, the header's name and state picture, and the texts of the value hint and of a drag.
//
// Each key node keeps the row it was made from, so two keys with one caption each lead to their own row.
// Hints never show a secret in clear (passwords, PINs, card numbers and codes): the drag still carries it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

class TProfile;

struct LinksKeyNode {
    std::string caption;
    std::size_t row = 0;
};

struct LinksSectionNode {
    std::string caption;
    std::vector<LinksKeyNode> keys;
};

// The tree for the profile's rows: a section node whenever the section caption differs from the previous
// row's, so sections run in the order of their first row and a section whose rows are apart shows twice.
// nullopt when the captions are not loaded (the tree is left as it is); empty when a caption list is shorter
// than the key list.
[[nodiscard]] std::optional<std::vector<LinksSectionNode>> BuildLinksTree(const TProfile& profile);

// The header's picture in the profile-state list: 0 loaded, 1 not loaded, 3 locked and not loaded, 4 locked
// and loaded.
[[nodiscard]] int ProfileStatePicture(const TProfile& profile);

// The name the header shows: the profile's name, or while it has none the current-profile setting
// ("Profiles" when none). `shown` is the window's LinksProfileName, updated.
[[nodiscard]] const std::string& LinksHeaderName(const TProfile& profile, std::string& shown);

// True for the keys whose values are secrets.
[[nodiscard]] bool IsSecretKey(std::string_view key);

// The whole value of the row's key, trimmed of blanks: what a drag of the node carries.
[[nodiscard]] std::string DraggedValue(const TProfile& profile, std::size_t row);
// The value hint of the row's node: the value, "empty" when there is none, masked for a secret.
[[nodiscard]] std::string ValueHintText(const TProfile& profile, std::size_t row);
// The drag hint: "[" key "] = " value, the value masked for a secret.
[[nodiscard]] std::string DragHintText(std::string_view key, std::string_view value);

// A row's key, or nullopt when the row is no longer in the profile.
[[nodiscard]] std::optional<std::string> RowKey(const TProfile& profile, std::size_t row);

} // namespace ovra
