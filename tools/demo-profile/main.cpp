// ovra-demo-profile: prepares the demo run in a machine root where the add-on library is registered. It
// creates the profile "Demo" from the template DEFAULT with an example person's data in the profiles folder
// that registration set (ProfilesPath), enters it and every other profile file of that folder in the profile
// list and makes it the current profile. An existing "Demo" profile is replaced.

#include "core/ProfileFormat.h"
#include "core/ProfileStore.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "platform/fs/Files.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace ovra;

// The example person. Phones are code and number; dates are "dd/mm/yyyy" with their parts beside them.
const std::map<std::string, std::string, std::less<>>& DemoValues() {
    static const std::map<std::string, std::string, std::less<>> values = {
        {"Title", "Ms"},
        {"FirstName", "Anna"},
        {"MiddleName", "Maria"},
        {"LastName", "Berger"},
        {"Sex", "Female"},
        {"BirthDate", "14/03/1985"},
        {"BirthDay", "14"},
        {"BirthMonth", "03"},
        {"BirthYear", "1985"},
        {"HomePhone", JoinPhone("01225", "448812")},
        {"CellPhone", JoinPhone("07700", "900461")},
        {"Email", "anna.berger@example.org"},
        {"Country", "United Kingdom"},
        {"CountyStateRegion", "Somerset"},
        {"City", "Bath"},
        {"Street", "Milsom Street"},
        {"House", "12"},
        {"PostCode", "BA1 1DN"},
        {"AddressLine1", "12 Milsom Street"},
        {"CompanyName", "Berger Design Ltd"},
        {"JobTitle", "Designer"},
        {"WebSite", "https://example.org"},
        {"CardType", "Visa"},
        {"CardNumber", "4111 1111 1111 1111"},
        {"CardExpires", "31/08/2029"},
        {"CardExpiresMonth", "08"},
        {"CardExpiresYear", "2029"},
        {"CardUserName", "Anna M Berger"},
        {"UserID", "aberger"},
    };
    return values;
}

// The template with the demo values after the keys that have one.
std::string DemoProfile() {
    std::istringstream lines(DefaultProfileTemplate());
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!text.empty())
            text += "\r\n";
        text += line;
        if (line.size() > 1 && line.back() == '=') {
            const auto value = DemoValues().find(std::string_view(line).substr(0, line.size() - 1));
            if (value != DemoValues().end())
                text += value->second;
        }
    }
    return text;
}

} // namespace

int main(int argc, char**) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: ovra-demo-profile\n");
        return 2;
    }
    try {
        RunCoreStartup();
        const std::string profiles = ProfilesPath();
        if (profiles.empty()) {
            std::fprintf(stderr, "ovra-demo-profile: the add-on library is not registered in this machine root\n");
            return 1;
        }
        ForceDirectories(profiles);
        WriteFileAtomic(profiles + "Demo" + std::string(kProfileFileExt), DemoProfile());
        // Every profile file of the folder is listed: a registration made anew starts with an empty list, and the
        // profiles the user made in this root must still be offered.
        (void)SyncProfiles();
        RegWriteString("CurrentProfile", "Demo", kSectionCommon);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovra-demo-profile: %s\n", error.what());
        return 1;
    }
}
