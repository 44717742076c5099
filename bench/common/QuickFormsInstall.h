/*
 * Builds the quick-form fixture once per process: a registered profile is made current and loaded,
 * then a sites file and a forms file are filled and written once each. QuickFormSite and
 * QuickFormKey map a form number to its site and key, so a benchmark can name any stored form
 * without reading the files.
 */
#pragma once
// A test installation for the quick-form benchmarks: the profile "Home" current and loaded, and its two
// files written once with 10,000 forms over 500 sites, each form with three stored text fields. Removed at
// exit.

#include "core/Settings.h"
#include "engine/QuickFormsStore.h"
#include "platform/ini/IniFile.h"
#include "tests/core/ProfileTestSupport.h"

#include <string>

namespace ovra::bench {

inline constexpr int kQuickForms = 10000;
inline constexpr int kQuickFormSites = 500;

// Forms are dealt round-robin over the sites: form 1234 goes to site 1234 % 500 = 234,
// "site234.example".
[[nodiscard]] inline std::string QuickFormSite(int f) {
    return "site" + std::to_string(f % kQuickFormSites) + ".example";
}

[[nodiscard]] inline std::string QuickFormKey(int f) {
    return "http://" + QuickFormSite(f) + "/p" + std::to_string(f) + "|/go";
}

struct QuickFormsInstall {
    test::ProfileInstall install;

    QuickFormsInstall() {
        install.WriteProfile("Home", {{"Personal", "UserID", "ann"}});
        install.Register({"Home"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        (void)install.Profile().LoadProfile("Home");
        MemIniFile sites(SitesFileName("Home"));
        MemIniFile forms(FormsFileName("Home"));
        for (int s = 0; s < kQuickFormSites; ++s) {
            const std::string site = QuickFormSite(s);
            sites.WriteString(site, kTitleKey, "Site " + std::to_string(s));
            sites.WriteString(site, kIconKey, "");
            sites.WriteString(site, kCountKey, std::to_string(s % 7));
            sites.WriteString(site, kDisabledKey, "0");
        }
        for (int f = 0; f < kQuickForms; ++f) {
            const std::string key = QuickFormKey(f);
            // Each site lists its forms under f1, f2, ...: form f is entry f/500+1 of its site, so
            // form 1234 is f3 of site234, and each site ends with 20 entries.
            sites.WriteString(QuickFormSite(f), "f" + std::to_string(f / kQuickFormSites + 1), key);
            forms.WriteString(key, kTitleKey, "Form " + std::to_string(f));
            forms.WriteString(key, kUrlKey, "http://site.example/p" + std::to_string(f) + "?x=1");
            forms.WriteString(key, kCountKey, std::to_string(f % 5));
            for (const char* field : {"email", "name", "zip"}) {
                forms.WriteString(key, std::string(field) + ".type", "text");
                forms.WriteString(key, std::string(field) + ".value", "value of " + std::string(field));
            }
        }
        sites.UpdateFile();
        forms.UpdateFile();
    }

    // The one installation of the benchmark program.
    static QuickFormsInstall& Get() {
        // The function-local static is built on first call and kept until exit, so the large files
        // are written once however many benchmarks use them.
        static QuickFormsInstall installation;
        return installation;
    }
};

} // namespace ovra::bench
