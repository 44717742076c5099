#include "engine/QuickFormsEdit.h"

#include "core/RC6.h"
#include "core/ValueEncryption.h"
#include "core/browseraccess/SiteIcons.h"
#include "engine/QuickFormsStore.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace ovra {

namespace {

// Changes an existing file in one locked read-modify-write; a missing file holds nothing to change.
void ModifyExisting(const std::string& fileName, const std::function<void(MemIniFile&)>& change) {
    if (FileExists(fileName))
        MemIniFile::Modify(fileName, change);
}

using Decrypt = std::function<std::string(const std::string&)>;

std::string DecryptForWindow(const std::string& value) {
    return DecryptValue(value, "");
}

// The "f" entries of a site section with the form keys they name.
std::vector<std::pair<std::string, std::string>> FormEntries(const CustomIniFile& sites, const std::string& site,
                                                             const Decrypt& decrypt = DecryptForWindow) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [name, value] : sites.ReadSectionValues(site))
        if (IsFormEntryKey(name))
            entries.emplace_back(name, decrypt(value));
    return entries;
}

// The key names of a field's entries: the field name is the key up to its last ".".
bool IsKeyOfField(const std::string& key, std::string_view base) {
    if (key.size() <= base.size() || !SameText(std::string_view(key).substr(0, base.size()), base))
        return false;
    const std::string suffix = AnsiLowerCase(std::string_view(key).substr(base.size()));
    return suffix == "value" || suffix == "name" || suffix == "type" || suffix == "del";
}

} // namespace

void DeleteQuickFormsSite(const std::string& profile, const std::string& site) {
    const std::string sitesFile = SitesFileName(profile);
    // The forms go first: a failure then leaves a site listing forms that are gone, which readers skip.
    const auto entries = FormEntries(MemIniFile(sitesFile), site);
    ModifyExisting(FormsFileName(profile), [&](MemIniFile& forms) {
        for (const auto& [name, formKey] : entries)
            forms.EraseSection(formKey);
    });
    ModifyExisting(sitesFile, [&](MemIniFile& sites) { sites.EraseSection(site); });
}

void DeleteQuickFormsForm(const std::string& profile, const std::string& site, const std::string& formKey,
                          const std::string& entry) {
    ModifyExisting(FormsFileName(profile), [&](MemIniFile& forms) { forms.EraseSection(formKey); });
    ModifyExisting(SitesFileName(profile), [&](MemIniFile& sites) { sites.DeleteKey(site, entry); });
}

void DeleteQuickFormsField(const std::string& profile, const std::string& formKey, const std::string& entry) {
    const auto dot = entry.rfind('.');
    if (dot == std::string::npos)
        return;
    const std::string_view base = std::string_view(entry).substr(0, dot + 1);
    ModifyExisting(FormsFileName(profile), [&](MemIniFile& forms) {
        for (const std::string& key : forms.ReadSection(formKey))
            if (IsKeyOfField(key, base))
                forms.DeleteKey(formKey, key);
    });
}

void SetQuickFormsTitle(const std::string& profile, TitleOf what, const std::string& key, const std::string& title) {
    IniFile file(what == TitleOf::Site ? SitesFileName(profile) : FormsFileName(profile));
    file.WriteString(key, kTitleKey, EncryptValue(title, ""));
}

void ResetQuickFormsRating(const std::string& profile, const std::string& site) {
    const std::string sitesFile = SitesFileName(profile);
    const auto entries = FormEntries(MemIniFile(sitesFile), site);
    const std::string zero = EncryptValue("0", "");
    ModifyExisting(FormsFileName(profile), [&](MemIniFile& forms) {
        for (const auto& [name, formKey] : entries)
            if (forms.SectionExists(formKey))
                forms.WriteString(formKey, kCountKey, zero);
    });
    IniFile(sitesFile).WriteString(site, kCountKey, zero);
}

void SetQuickFormsSiteDisabled(const std::string& profile, const std::string& site, bool disabled) {
    IniFile(SitesFileName(profile)).WriteString(site, kDisabledKey, EncryptValue(disabled ? "1" : "0", ""));
}

std::optional<std::string> SafeIconName(const std::string& stored) {
    if (stored.empty() || stored == "." || stored == ".." || stored.find_first_of("/\\") != std::string::npos ||
        std::any_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return std::nullopt;
    return stored;
}

void ClearQuickFormsIcon(const std::string& profile, const std::string& site) {
    IniFile sites(SitesFileName(profile));
    if (const auto icon = SafeIconName(DecryptValue(sites.ReadString(site, kIconKey, ""), ""))) {
        const std::string path = IconFolder() + *icon;
        if (FileExists(path) && !RemoveFile(path))
            throw std::runtime_error("cannot delete the icon file '" + path + "'");
    }
    sites.WriteString(site, kIconKey, EncryptValue("", ""));
}

bool CopyQuickForms(const QuickFormsCopy& copy) {
    const std::string sourceSites = SitesFileName(copy.sourceProfile);
    const std::string sourceForms = FormsFileName(copy.sourceProfile);
    if (!FileExists(sourceSites) || !FileExists(sourceForms))
        return false;
    const MemIniFile sites(sourceSites);
    const MemIniFile forms(sourceForms);
    const auto reencrypt = [&](const std::string& value) {
        return EncryptWithKey(DecryptWithKey(value, copy.sourceKey), copy.targetKey);
    };

    // The lines of the source site that go: its "ov_" keys and its forms, or the one form.
    IniPairs lines;
    std::vector<std::string> formKeys;
    for (const auto& [key, value] : sites.ReadSectionValues(copy.site)) {
        const bool form = IsFormEntryKey(key);
        if (form && copy.formEntry && !SameText(key, *copy.formEntry))
            continue;
        if (!form && !SameText(std::string_view(key).substr(0, 2), "ov"))
            continue;
        lines.emplace_back(key, value);
        if (form)
            formKeys.push_back(DecryptWithKey(value, copy.sourceKey));
    }

    // A locked target cannot store a value over the cipher's limit: the whole copy is refused before anything
    // is written, so that no value arrives empty and a move never deletes what was not copied.
    const auto mustFit = [&](const std::string& value, const std::string& section, const std::string& key) {
        if (!copy.targetKey.empty() && DecryptWithKey(value, copy.sourceKey).size() > kMaxEncryptedTextLength)
            throw std::runtime_error("cannot copy [" + section + "] " + key + " into the locked profile '" +
                                     copy.targetProfile + "': it is longer than " +
                                     std::to_string(kMaxEncryptedTextLength) + " characters");
    };
    for (const auto& [key, value] : lines)
        mustFit(value, copy.site, key);
    for (const std::string& formKey : formKeys)
        for (const auto& [key, value] : forms.ReadSectionValues(formKey))
            mustFit(value, formKey, key);

    std::optional<std::string> copiedRating;
    MemIniFile::Modify(FormsFileName(copy.targetProfile), [&](MemIniFile& target) {
        for (const std::string& formKey : formKeys) {
            if (!forms.SectionExists(formKey))
                continue;
            target.EraseSection(formKey);
            for (const auto& [key, value] : forms.ReadSectionValues(formKey))
                target.WriteString(formKey, key, reencrypt(value));
            if (copy.formEntry)
                copiedRating = reencrypt(forms.ReadString(formKey, kCountKey, ""));
        }
    });
    MemIniFile::Modify(SitesFileName(copy.targetProfile), [&](MemIniFile& target) {
        const bool siteExisted = target.SectionExists(copy.site);
        for (const auto& [key, value] : lines) {
            const std::string plain = DecryptWithKey(value, copy.sourceKey);
            if (siteExisted && IsFormEntryKey(key)) {
                const auto listed = FormEntries(
                    target, copy.site, [&](const std::string& v) { return DecryptWithKey(v, copy.targetKey); });
                if (std::any_of(listed.begin(), listed.end(), [&](const auto& e) { return e.second == plain; }))
                    continue;
                target.WriteString(copy.site, FreeFormEntryName(target, copy.site),
                                   EncryptWithKey(plain, copy.targetKey));
            } else {
                target.WriteString(copy.site, key, EncryptWithKey(plain, copy.targetKey));
            }
        }
        if (copiedRating)
            target.WriteString(copy.site, kCountKey, *copiedRating);
    });
    return true;
}

} // namespace ovra
