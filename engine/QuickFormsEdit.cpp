/*
 * Carries out the QuickForms bar's edits on the window's profile, each as one EditWindowQuickForms
 * transaction whose lambda reads and writes both files through QuickFormsFiles. Deleting a site
 * and resetting its ratings first collect the form keys that its "f" entries name, so the site
 * section is read before it is erased. Every stored value goes through EncryptValue/DecryptValue
 * with an empty second argument.
 */
#include "engine/QuickFormsEdit.h"

#include "core/ValueEncryption.h"
#include "core/browseraccess/SiteIcons.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ovra {

namespace {

// The form keys that the "f" entries of a site section name.
std::vector<std::string> FormKeysOf(const CustomIniFile& sites, const std::string& site) {
    std::vector<std::string> formKeys;
    for (const auto& [name, value] : sites.ReadSectionValues(site))
        if (IsFormEntryKey(name))
            formKeys.push_back(DecryptValue(value, ""));
    return formKeys;
}

// The key names of a field's entries: the field name is the key up to its last ".".
bool IsKeyOfField(const std::string& key, std::string_view base) {
    // `base` ends with its dot: base "user.name." matches "user.name.value" and "user.name.Del"
    // but not "user.name.x.value", whose suffix is "x.value". The key must also be longer than
    // base.
    if (key.size() <= base.size() || !SameText(std::string_view(key).substr(0, base.size()), base))
        return false;
    const std::string suffix = AnsiLowerCase(std::string_view(key).substr(base.size()));
    return suffix == "value" || suffix == "name" || suffix == "type" || suffix == "del";
}

} // namespace

void DeleteQuickFormsSite(const ProfileView& profile, const std::string& site) {
    EditWindowQuickForms(profile, [&](QuickFormsFiles& files) {
        for (const std::string& formKey : FormKeysOf(files.Sites(), site))
            files.Forms().EraseSection(formKey);
        files.Sites().EraseSection(site);
    });
}

void DeleteQuickFormsForm(const ProfileView& profile, const std::string& site, const std::string& formKey,
                          const std::string& entry) {
    EditWindowQuickForms(profile, [&](QuickFormsFiles& files) {
        files.Forms().EraseSection(formKey);
        files.Sites().DeleteKey(site, entry);
    });
}

void DeleteQuickFormsField(const ProfileView& profile, const std::string& formKey, const std::string& entry) {
    // Cut at the last dot: entry "a.b.value" gives base "a.b.", so dots inside a field name are
    // kept; an entry without a dot deletes nothing and opens no transaction.
    const auto dot = entry.rfind('.');
    if (dot == std::string::npos)
        return;
    const std::string_view base = std::string_view(entry).substr(0, dot + 1);
    EditWindowQuickForms(profile, [&](QuickFormsFiles& files) {
        // ReadSection returns a vector by value, so deleting keys inside the loop does not disturb
        // the loop.
        for (const std::string& key : files.Forms().ReadSection(formKey))
            if (IsKeyOfField(key, base))
                files.Forms().DeleteKey(formKey, key);
    });
}

void SetQuickFormsTitle(const ProfileView& profile, TitleOf what, const std::string& key, const std::string& title) {
    EditWindowQuickForms(profile, [&](QuickFormsFiles& files) {
        CustomIniFile& file = what == TitleOf::Site ? files.Sites() : files.Forms();
        file.WriteString(key, kTitleKey, EncryptValue(title, ""));
    });
}

void ResetQuickFormsRating(const ProfileView& profile, const std::string& site) {
    EditWindowQuickForms(profile, [&](QuickFormsFiles& files) {
        // Enciphered once; a listed form without a section is skipped rather than given a new
        // section holding only a count.
        const std::string zero = EncryptValue("0", "");
        for (const std::string& formKey : FormKeysOf(files.Sites(), site))
            if (files.Forms().SectionExists(formKey))
                files.Forms().WriteString(formKey, kCountKey, zero);
        files.Sites().WriteString(site, kCountKey, zero);
    });
}

void SetQuickFormsSiteDisabled(const ProfileView& profile, const std::string& site, bool disabled) {
    EditWindowQuickForms(profile, [&](QuickFormsFiles& files) {
        files.Sites().WriteString(site, kDisabledKey, EncryptValue(disabled ? "1" : "0", ""));
    });
}

std::optional<std::string> SafeIconName(const std::string& stored) {
    // Rejects an empty name, "." and "..", any slash or backslash, and characters below 32, so
    // "../x.png" and "a/b" give nullopt while "site.png" comes back unchanged.
    if (stored.empty() || stored == "." || stored == ".." || stored.find_first_of("/\\") != std::string::npos ||
        std::any_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return std::nullopt;
    return stored;
}

void ClearQuickFormsIcon(const ProfileView& profile, const std::string& site) {
    EditWindowQuickForms(profile, [&](QuickFormsFiles& files) {
        // An unsafe name deletes no file, but the empty name is still stored; a failed removal
        // throws before the name is cleared, so nothing is written.
        if (const auto icon = SafeIconName(DecryptValue(files.Sites().ReadString(site, kIconKey, ""), ""))) {
            const std::string path = IconFolder() + *icon;
            if (FileExists(path) && !RemoveFile(path))
                throw std::runtime_error("cannot delete the icon file '" + path + "'");
        }
        files.Sites().WriteString(site, kIconKey, EncryptValue("", ""));
    });
}

} // namespace ovra
