#include "engine/FormRecording.h"

#include "core/ValueEncryption.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"

#include <climits>
#include <map>
#include <mutex>

namespace ovra {
namespace {

std::string Read(const CustomIniFile& file, std::string_view section, std::string_view key) {
    return DecryptValue(file.ReadString(section, key, ""), "");
}

void Write(CustomIniFile& file, std::string_view section, std::string_view key, std::string_view value) {
    file.WriteString(section, key, EncryptValue(value, ""));
}

std::string Joined(std::string_view a, std::string_view b) {
    return std::string(a) + std::string(b);
}

// Sites whose icon could not be had, and when it was last tried: a site without an icon is not asked for it
// at every record.
struct IconAttempts {
    std::mutex lock;
    std::chrono::steady_clock::duration retry = std::chrono::minutes(10);
    std::map<std::string, std::chrono::steady_clock::time_point> failed;
};

IconAttempts& Attempts() {
    static IconAttempts attempts;
    return attempts;
}

std::string FetchIcon(const std::string& site, const SiteIconFetch& fetch) {
    if (!fetch)
        return {};
    IconAttempts& attempts = Attempts();
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard guard(attempts.lock);
        const auto it = attempts.failed.find(site);
        if (it != attempts.failed.end() && now - it->second < attempts.retry)
            return {};
    }
    std::string icon = fetch();
    const std::lock_guard guard(attempts.lock);
    if (icon.empty())
        attempts.failed[site] = now;
    else
        attempts.failed.erase(site);
    return icon;
}

// Whether the record will want the site's icon: the site is new or its icon name is empty.
bool WantsIcon(const ProfileView& profile, const std::string& site) {
    bool wants = false;
    ChangeQuickForms(profile, [&](QuickFormsFiles& files) {
        wants = !files.Sites().SectionExists(site) || Read(files.Sites(), site, kIconKey).empty();
    });
    return wants;
}

// RecordFormEntry: the site's section (created with its five keys when the site is new), the form's entry
// in it and the form's section, unless the site is switched off; the site's icon name when it is empty.
// Answers whether the site is switched off.
bool RecordFormEntry(QuickFormsFiles& files, const RecordedForm& form, const std::string& icon) {
    CustomIniFile& sites = files.Sites();
    bool disabled = false;
    if (!sites.SectionExists(form.site)) {
        Write(sites, form.site, kTitleKey, form.site);
        Write(sites, form.site, kIconKey, icon);
        Write(sites, form.site, kCountKey, "0");
        Write(sites, form.site, kDisabledKey, "0");
        Write(sites, form.site, "f1", form.formKey);
    } else {
        disabled = Read(sites, form.site, kDisabledKey) == "1";
        if (!disabled)
            AddFormEntry(sites, form.site, form.formKey);
    }
    if (!disabled && !files.Forms().SectionExists(form.formKey)) {
        Write(files.Forms(), form.formKey, kTitleKey, form.title);
        Write(files.Forms(), form.formKey, kUrlKey, form.url);
        Write(files.Forms(), form.formKey, kCountKey, "0");
    }
    if (Read(sites, form.site, kIconKey).empty() && !icon.empty())
        Write(sites, form.site, kIconKey, icon);
    return disabled;
}

RecordResult Record(const ProfileView& profile, const RecordedForm& form, const SiteIconFetch& fetchIcon,
                    const std::function<void(QuickFormsFiles&)>& recordForm) {
    // The icon may take a download: it is fetched before the files are locked, not while other windows wait.
    const std::string icon = WantsIcon(profile, form.site) ? FetchIcon(form.site, fetchIcon) : std::string();
    RecordResult result;
    try {
        ChangeWindowQuickForms(profile, [&](QuickFormsFiles& files) {
            result.disabled = RecordFormEntry(files, form, icon);
            if (!result.disabled)
                recordForm(files);
        });
    } catch (const StaleProfileError& stale) {
        result = {.dropped = stale.what()};
    }
    return result;
}

} // namespace

void SetIconRetryInterval(std::chrono::steady_clock::duration interval) {
    const std::lock_guard guard(Attempts().lock);
    Attempts().retry = interval;
}

RecordResult RecordFieldValue(const ProfileView& profile, const RecordedForm& form, const RecordedField& field,
                              const SiteIconFetch& fetchIcon) {
    if (!ValueFitsStore(field.value, ""))
        return {.valueRefused = true};
    bool refused = false;
    RecordResult result = Record(profile, form, fetchIcon, [&](QuickFormsFiles& files) {
        // Asked again under the locks: the profile may have been locked and loaded anew meanwhile.
        refused = !ValueFitsStore(field.value, "");
        if (!refused)
            RecordFieldEntry(files.Forms(), form.formKey, field.fieldKey, field.type, field.value);
    });
    result.valueRefused = refused;
    return result;
}

RecordResult RecordDrop(const ProfileView& profile, const RecordedForm& form, const std::string& fieldKey,
                        const std::string& type, const std::string& text, const std::string& draggedKey,
                        const SiteIconFetch& fetchIcon) {
    const auto refusedText = [&] { return draggedKey.empty() && !ValueFitsStore(text, ""); };
    if (refusedText())
        return {.valueRefused = true};
    bool refused = false;
    RecordResult result = Record(profile, form, fetchIcon, [&](QuickFormsFiles& files) {
        // Asked again under the locks: the profile may have been locked and loaded anew meanwhile.
        refused = refusedText();
        if (refused)
            return;
        CustomIniFile& forms = files.Forms();
        forms.DeleteKey(form.formKey, Joined(fieldKey, kDelSuffix));
        Write(forms, form.formKey, Joined(fieldKey, kTypeSuffix), type);
        if (!draggedKey.empty()) {
            forms.DeleteKey(form.formKey, Joined(fieldKey, kValueSuffix));
            Write(forms, form.formKey, Joined(fieldKey, kLinkSuffix), draggedKey);
        } else {
            forms.DeleteKey(form.formKey, Joined(fieldKey, kLinkSuffix));
            Write(forms, form.formKey, Joined(fieldKey, kValueSuffix), text);
        }
    });
    result.valueRefused = refused;
    return result;
}

RecordResult RecordSubmit(const ProfileView& profile, const RecordedForm& form,
                          const std::optional<RecordedField>& field, const SiteIconFetch& fetchIcon) {
    bool refused = false;
    RecordResult result = Record(profile, form, fetchIcon, [&](QuickFormsFiles& files) {
        // Asked under the locks: the profile may have been locked and loaded anew since the window loaded it.
        refused = field && !ValueFitsStore(field->value, "");
        const int count = ReadCount(files.Forms(), form.formKey, kCountKey);
        const int submitted = count < INT_MAX ? count + 1 : INT_MAX;
        Write(files.Forms(), form.formKey, kCountKey, std::to_string(submitted));
        if (submitted > ReadCount(files.Sites(), form.site, kCountKey))
            Write(files.Sites(), form.site, kCountKey, std::to_string(submitted));
        if (field && !refused)
            RecordFieldEntry(files.Forms(), form.formKey, field->fieldKey, field->type, field->value);
    });
    result.valueRefused = refused && !result.disabled;
    return result;
}

} // namespace ovra
