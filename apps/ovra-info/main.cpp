// ovra-info: runs the core start-up against the machine root and prints the installation paths and every
// setting with its current value or default, one "name=value" per line, and the size of the rule list.

#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "engine/TFindList.h"
#include "platform/fs/MachineRoot.h"
#include "platform/registry/Registry.h"

#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace ovra;

// A value that cannot be read (stored as another type) is shown as an error line; the listing goes on.
void Print(std::string_view section, std::string_view name, const std::function<std::string()>& read) {
    std::cout << section << '\\' << name << '=';
    try {
        std::cout << read() << '\n';
    } catch (const std::exception& e) {
        std::cout << "<error: " << e.what() << ">\n";
    }
}

void PrintString(std::string_view section, std::string_view name) {
    Print(section, name, [&] { return RegReadString(name, section); });
}

void PrintInteger(std::string_view section, std::string_view name) {
    Print(section, name, [&] { return std::to_string(RegReadInteger(name, section)); });
}

// The values of a section whose names are data (profiles, band windows).
std::vector<std::string> ValueNames(std::string_view section) {
    try {
        if (auto key = RegKey::Open(RootKey::LocalMachine, std::string(SettingsKey) + "\\" + std::string(section)))
            return key->GetValueNames();
    } catch (const RegistryError& e) {
        std::cout << "# " << e.what() << '\n';
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // It takes no options: a word given by mistake is refused, not taken for a request that was carried out.
    if (argc > 1) {
        std::cerr << "ovra-info: unknown option " << argv[1] << "\nusage: ovra-info\n";
        return 1;
    }
    RunCoreStartup();
    std::cout << "MachineRoot=" << MachineRoot() << '\n'
              << "DllPath=" << DllPath() << '\n'
              << "ProfilesPath=" << ProfilesPath() << '\n'
              << "LangDir=" << LangDir() << '\n'
              << "LangAvailable=" << (LangAvailable() ? "true" : "false") << '\n';

    for (const char* name :
         {"DllPath", "ProfilesPath", "ProfilesExe", "Options", "OvraScribe", "Lang", "CurrentProfile"})
        PrintString(kSectionCommon, name);
    PrintInteger(kSectionCommon, "AutoFill");
    PrintString(kSectionCommon, "BackupPath");
    for (const char* name :
         {"Linking Background", "QuickForms Background", "Filled Field", "Linked Field", "Drag&Drop Window"})
        PrintInteger(kSectionColor, name);
    for (const std::string& name : ValueNames(kSectionProfiles))
        PrintString(kSectionProfiles, name);
    for (const std::string& name : ValueNames(kSectionBand))
        PrintInteger(kSectionBand, name);
    // The rule list is deciphered as the library does at start; a damaged resource fails here, loudly.
    std::cout << "FindList=" << FindList().Count() << " rules\n";
    return 0;
}
