#include "browser/linkbar/LinksTree.h"

#include "core/Settings.h"
#include "core/TProfile.h"
#include "platform/text/AnsiText.h"

#include <array>

namespace ovra {
namespace {

constexpr std::array<std::string_view, 7> kSecretKeys{
    "Password", "PINNumber", "CardNumber", "CardSecurityCode", "ValidationCode", "BankPINCode", "PasswordAnswer"};

// A secret shows as a fixed mask, so the hint does not tell its length either.
constexpr std::string_view kMask = "********";

} // namespace

std::optional<std::vector<LinksSectionNode>> BuildLinksTree(const TProfile& profile) {
    if (!profile.FLangLoaded())
        return std::nullopt;
    std::vector<LinksSectionNode> tree;
    const auto& keys = profile.name();
    const auto& sections = profile.self_lang();
    const auto& captions = profile.name_lang();
    // Both caption lists must cover every row: a shorter one would leave rows without a caption.
    if (keys.size() > sections.size() || keys.size() > captions.size())
        return tree;
    for (std::size_t row = 0; row < keys.size(); ++row) {
        if (tree.empty() || tree.back().caption != sections[row])
            tree.push_back({sections[row], {}});
        tree.back().keys.push_back({captions[row], row});
    }
    return tree;
}

int ProfileStatePicture(const TProfile& profile) {
    if (profile.FLocked())
        return profile.FLoaded() ? 4 : 3;
    return profile.FLoaded() ? 0 : 1;
}

const std::string& LinksHeaderName(const TProfile& profile, std::string& shown) {
    // An empty name is looked up each time, also on the first fill (when the shown name is empty as well).
    if (shown != profile.FName() || shown.empty()) {
        shown = profile.FName();
        if (shown.empty())
            shown = RegReadString("CurrentProfile", kSectionCommon);
    }
    return shown;
}

bool IsSecretKey(std::string_view key) {
    for (const std::string_view secret : kSecretKeys)
        if (SameText(secret, key))
            return true;
    return false;
}

std::optional<std::string> RowKey(const TProfile& profile, std::size_t row) {
    if (row >= profile.name().size())
        return std::nullopt;
    return profile.name()[row];
}

std::string DraggedValue(const TProfile& profile, std::size_t row) {
    const auto key = RowKey(profile, row);
    return key ? Trim(profile.Getvalue(*key, 0)) : std::string();
}

std::string ValueHintText(const TProfile& profile, std::size_t row) {
    const std::string value = DraggedValue(profile, row);
    if (value.empty())
        return "empty";
    const auto key = RowKey(profile, row);
    return IsSecretKey(*key) ? std::string(kMask) : value;
}

std::string DragHintText(std::string_view key, std::string_view value) {
    return "[" + std::string(key) + "] = " + std::string(IsSecretKey(key) && !value.empty() ? kMask : value);
}

} // namespace ovra
