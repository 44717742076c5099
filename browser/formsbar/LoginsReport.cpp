/*
 * Builds an HTML page of a profile's logins from its sites and forms files. Each site section
 * lists its qualifying forms: the form title, linked when its address is a web or file one, then
 * the login and password. Values pass through the source's decrypt callback. An empty login, or an
 * empty or switched-off password, falls back to the profile's UserID or Password. A site's heading
 * is written only before its first qualifying form.
 */
#include "browser/formsbar/LoginsReport.h"

#include "engine/QuickFormsStore.h"
#include "platform/text/AnsiText.h"
#include "platform/text/HtmlEscape.h"

#include <vector>

namespace ovra {

namespace {

bool IsLinkable(const std::string& address) {
    const std::string lower = AnsiLowerCase(Trim(address));
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("file:");
}

struct TypedField {
    std::string name;
    bool password = false;
};

} // namespace

std::string BuildLoginsReport(const LoginsSource& source) {
    const auto value = [&](const CustomIniFile& file, const std::string& section, const std::string& key) {
        // A missing key reads as "" and still passes through decrypt.
        return source.decrypt(file.ReadString(section, key, ""));
    };
    std::string page = "<html><head><title>Logins for " + EscapeDataHtml(source.profileName) +
                       "</title></head><body bgcolor=#FFFFFF text=#000000 >";
    for (const std::string& site : source.sites.ReadSections()) {
        const std::string title = value(source.sites, site, std::string(kTitleKey));
        std::string heading = "<p style=\"background:#E0E0E0\"><b>&nbsp;&nbsp;";
        // One line when the title is empty or equals the site key, else the title with the site
        // key below it.
        heading += title.empty() || title == site
                       ? EscapeDataHtml(site) + "</b></p>"
                       : EscapeDataHtml(title) + "</b><br>&nbsp;&nbsp;" + EscapeDataHtml(site) + "</p>";
        bool headed = false;
        for (const auto& [entry, stored] : source.sites.ReadSectionValues(site)) {
            // Only form entries of a site section name forms; the decrypted name must be a section
            // of the forms file.
            if (!IsFormEntryKey(entry))
                continue;
            const std::string form = source.decrypt(stored);
            if (!source.forms.SectionExists(form))
                continue;
            std::vector<TypedField> typed;
            const IniPairs lines = source.forms.ReadSectionValues(form);
            for (const auto& [key, typeValue] : lines) {
                const auto dot = key.rfind('.');
                // Every key ending in the type suffix, compared case-insensitively, yields a field
                // whose name is the key before its last dot.
                if (dot != std::string::npos && SameText(std::string_view(key).substr(dot), kTypeSuffix))
                    typed.push_back({key.substr(0, dot), AnsiLowerCase(source.decrypt(typeValue)) == "password"});
            }
            // Exactly two typed fields with at least one password qualify. When both are
            // passwords, the second is taken as the password and the first as the login.
            if (typed.size() != 2 || (!typed[0].password && !typed[1].password))
                continue;
            const TypedField& password = typed[1].password ? typed[1] : typed[0];
            // Compares addresses, so the login is whichever field the password is not.
            const TypedField& login = &password == &typed[1] ? typed[0] : typed[1];

            std::string loginText = value(source.forms, form, login.name + std::string(kValueSuffix));
            if (loginText.empty())
                loginText = source.profileValue("UserID");
            std::string passwordText = value(source.forms, form, password.name + std::string(kValueSuffix));
            const bool switchedOff =
                SameText(value(source.forms, form, password.name + std::string(kDelSuffix)), "true");
            if (passwordText.empty() || switchedOff)
                passwordText = source.profileValue("Password");

            const std::string address = value(source.forms, form, std::string(kUrlKey));
            const std::string formTitle = EscapeDataHtml(Trim(value(source.forms, form, std::string(kTitleKey))));
            if (!headed)
                page += heading;
            headed = true;
            page +=
                IsLinkable(address) ? "<a href=\"" + EscapeDataHtml(address) + "\">" + formTitle + "</a>" : formTitle;
            page += "<table><tr><td><i>Login :</i></td><td>" + EscapeDataHtml(loginText) +
                    "</td></tr><tr><td><i>Password :</i></td><td>" + EscapeDataHtml(passwordText) +
                    "</td></tr></table>";
        }
    }
    return page + "</body></html>";
}

} // namespace ovra
