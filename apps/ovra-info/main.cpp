// ovra-info: runs the core start-up against the machine root and prints the installation paths and every
// setting with its current value or default, one "name=value" per line, and the size of the rule list.
// The output is UTF-8: the system's text (names, settings, and the messages that quote them) is converted from
// Windows-1252, paths are printed as the file system names them. A message that quotes paths (a registry
// database, the root refused at start-up) shows their bytes that are not UTF-8 as "\xNN", never raw.

#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "engine/TFindList.h"
#include "platform/fs/MachineRoot.h"
#include "platform/registry/Registry.h"
#include "platform/text/AnsiText.h"

#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace ovra;

enum class ValueKind { Text, Path };

std::string Shown(std::string_view value, ValueKind kind) {
    return kind == ValueKind::Path ? std::string(value) : AnsiToUtf8(value);
}

// A value that cannot be read (stored as another type) is shown as an error line; the listing goes on.
void Print(std::string_view section, std::string_view name, ValueKind kind, const std::function<std::string()>& read) {
    std::cout << section << '\\' << AnsiToUtf8(name) << '=';
    try {
        std::cout << Shown(read(), kind) << '\n';
    } catch (const std::exception& e) {
        std::cout << "<error: " << AnsiToUtf8(e.what()) << ">\n";
    }
}

void PrintString(std::string_view section, std::string_view name, ValueKind kind = ValueKind::Text) {
    Print(section, name, kind, [&] { return RegReadString(name, section); });
}

void PrintInteger(std::string_view section, std::string_view name) {
    Print(section, name, ValueKind::Text, [&] { return std::to_string(RegReadInteger(name, section)); });
}

// The values of a section whose names are data (profiles, band windows).
std::vector<std::string> ValueNames(std::string_view section) {
    try {
        if (auto key = RegKey::Open(RootKey::LocalMachine, std::string(SettingsKey) + "\\" + std::string(section)))
            return key->GetValueNames();
    } catch (const RegistryError& e) { // the section's name is fixed: what fails is the database, named by path
        std::cout << "# " << EscapeMalformedUtf8(e.what()) << '\n';
    }
    return {};
}

int Fail(std::string_view message) {
    std::cerr << "ovra-info: " << EscapeMalformedUtf8(message) << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // It takes no options: a word given by mistake is refused, not taken for a request that was carried out.
    if (argc > 1)
        return Fail("unknown option " + std::string(argv[1]) + "\nusage: ovra-info");
    // Registration names the installation folder. Without it (no root there, a misspelt one, or a root where the
    // add-on was never registered) every path would be empty: that is said, and nothing is made there.
    try {
        if (RegReadString("DllPath", kSectionCommon).empty())
            return Fail("the add-on is not registered in the machine root '" + MachineRoot() +
                        "': register it there with ovra-regsvr, or name the root where it is with OVRA_ROOT");
        RunCoreStartup();
    } catch (const std::exception& e) { // the root or the installation folder refused, the registry unusable
        return Fail(e.what());
    }
    std::cout << "MachineRoot=" << MachineRoot() << '\n'
              << "DllPath=" << DllPath() << '\n'
              << "ProfilesPath=" << ProfilesPath() << '\n'
              << "LangDir=" << LangDir() << '\n'
              << "LangAvailable=" << (LangAvailable() ? "true" : "false") << '\n';

    for (const char* name : {"DllPath", "ProfilesPath", "ProfilesExe", "Options", "OvraScribe"})
        PrintString(kSectionCommon, name, ValueKind::Path);
    for (const char* name : {"Lang", "CurrentProfile"})
        PrintString(kSectionCommon, name);
    PrintInteger(kSectionCommon, "AutoFill");
    PrintString(kSectionCommon, "BackupPath", ValueKind::Path);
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
