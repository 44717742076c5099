/*
 * Copies a site's quick-form entries from the window's profile into another profile in three
 * steps: ReadQuickFormsCopy gathers the site's "ov" keys, its form entries and their form sections
 * in clear, CopyTargetView takes and checks the target's view, and WriteQuickFormsCopy enciphers
 * everything again under the target's key. The QuickFormsCopy struct carries the data between the
 * steps, so the source is not read while the target is written. CheckFits runs before the target's
 * transaction opens.
 */
#include "engine/QuickFormsCopy.h"

#include "core/ProfileName.h"
#include "core/ProfileStore.h"
#include "core/RC6.h"
#include "core/ValueEncryption.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/fs/Files.h"
#include "platform/text/AnsiText.h"

#include <stdexcept>

namespace ovra {

namespace {

// Deciphers every value as the window's profile stores it, keeping each key and the section's
// order.
IniPairs Decrypted(const IniPairs& lines) {
    IniPairs plain;
    for (const auto& [key, value] : lines)
        plain.emplace_back(key, DecryptValue(value, ""));
    return plain;
}

QuickFormsCopy ReadCopy(QuickFormsFiles& files, const std::string& site, const std::optional<std::string>& formEntry) {
    QuickFormsCopy copy{site, {}, {}, std::nullopt};
    // A form entry passes when no single entry was asked for or when its name matches `formEntry`;
    // any other key passes only when its first two characters match "ov", so "ov_title" goes and a
    // key such as "url" stays behind.
    for (const auto& [key, plain] : Decrypted(files.Sites().ReadSectionValues(site))) {
        const bool form = IsFormEntryKey(key);
        if (form && formEntry && !SameText(key, *formEntry))
            continue;
        if (!form && !SameText(std::string_view(key).substr(0, 2), "ov"))
            continue;
        copy.siteLines.emplace_back(key, plain);
        // A form entry whose section is missing from the forms file still goes into siteLines, so
        // the target gets the entry without a section for it.
        if (!form || !files.Forms().SectionExists(plain))
            continue;
        copy.forms.emplace_back(plain, Decrypted(files.Forms().ReadSectionValues(plain)));
        if (formEntry)
            copy.rating = DecryptValue(files.Forms().ReadString(plain, kCountKey, ""), "");
    }
    return copy;
}

// A locked target cannot store a value over the cipher's limit: the whole copy is refused before anything is
// written, so that no value arrives empty and a move never deletes what was not copied.
void CheckFits(const QuickFormsCopy& copy, const ProfileView& target, const std::string& key) {
    // Throws only for a locked target (non-empty key); under an empty key a value of any length
    // passes.
    const auto mustFit = [&](const std::string& section, const IniPairs& lines) {
        for (const auto& [name, plain] : lines)
            if (!key.empty() && plain.size() > kMaxEncryptedTextLength)
                throw std::runtime_error("cannot copy [" + section + "] " + name + " into the locked profile '" +
                                         target.name + "': it is longer than " +
                                         std::to_string(kMaxEncryptedTextLength) + " characters");
    };
    mustFit(copy.site, copy.siteLines);
    for (const auto& [formKey, lines] : copy.forms)
        mustFit(formKey, lines);
}

// Deciphers each target entry under `key`, the target's password, so a form the target already
// lists is recognised whatever its "f" number.
bool ListsForm(const CustomIniFile& sites, const std::string& site, const std::string& formKey,
               const std::string& key) {
    for (const auto& [name, value] : sites.ReadSectionValues(site))
        if (IsFormEntryKey(name) && DecryptWithKey(value, key) == formKey)
            return true;
    return false;
}

} // namespace

std::optional<QuickFormsCopy> ReadQuickFormsCopy(const ProfileView& window, const std::string& site,
                                                 const std::optional<std::string>& formEntry) {
    std::optional<QuickFormsCopy> copy;
    // The lambda may run again after the window's profile is reloaded, so the result is reset on
    // each run and only the last run's copy is returned.
    EditWindowQuickForms(window, [&](QuickFormsFiles& files) {
        const std::string& name = files.View().name;
        copy.reset();
        if (FileExists(SitesFileName(name)) && FileExists(FormsFileName(name)))
            copy = ReadCopy(files, site, formEntry);
    });
    return copy;
}

ProfileView CopyTargetView(const std::string& target, const std::string& key) {
    ProfileView view = CurrentProfileView(target);
    // The view is taken before the checks, so a change by Profiles after them leaves it stale and
    // the write refuses it; an encrypted profile needs a non-empty key that passes
    // CheckProfilePassword, and an unlocked one needs an empty key.
    if (!FileExists(ProfileFilePath(target)) || IsProfileEncrypted(target) != !key.empty() ||
        (!key.empty() && !CheckProfilePassword(target, key)))
        throw StaleProfileError("the profile '" + target + "' was changed by Profiles meanwhile: nothing was copied");
    return view;
}

void WriteQuickFormsCopy(const QuickFormsCopy& copy, const ProfileView& target, const std::string& key) {
    CheckFits(copy, target, key);
    ChangeQuickForms(target, [&](QuickFormsFiles& files) {
        for (const auto& [formKey, lines] : copy.forms) {
            // Erasing before rewriting drops keys the target's section had and the source's lacks.
            files.Forms().EraseSection(formKey);
            for (const auto& [name, plain] : lines)
                files.Forms().WriteString(formKey, name, EncryptWithKey(plain, key));
        }
        CustomIniFile& sites = files.Sites();
        // Taken before any site line is written: for a site new to the target, every line keeps
        // the source's name ("f3" stays "f3"), and only an existing site gets entries numbered
        // anew.
        const bool siteExisted = sites.SectionExists(copy.site);
        for (const auto& [name, plain] : copy.siteLines) {
            if (!siteExisted || !IsFormEntryKey(name))
                sites.WriteString(copy.site, name, EncryptWithKey(plain, key));
            else if (!ListsForm(sites, copy.site, plain, key))
                sites.WriteString(copy.site, FreeFormEntryName(sites, copy.site), EncryptWithKey(plain, key));
        }
        if (copy.rating)
            sites.WriteString(copy.site, kCountKey, EncryptWithKey(*copy.rating, key));
    });
}

} // namespace ovra
