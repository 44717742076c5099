#include "core/StartupPaths.h"

#include "core/ProfileOperation.h"
#include "core/Settings.h"
#include "platform/fs/Files.h"
#include "platform/fs/MachineRoot.h"
#include "platform/fs/PrivateFolder.h"
#include "platform/registry/Registry.h"

namespace ovra {
namespace {

struct StartupPaths {
    std::string dllPath;
    std::string profilesPath;
    std::string langDir;
    bool langAvailable = false;
};

StartupPaths& Paths() {
    static StartupPaths paths;
    return paths;
}

// A path stored with another type cannot stop the deliverable from loading: it counts as missing.
std::string ReadPath(std::string_view name) {
    try {
        return RegReadString(name, kSectionCommon);
    } catch (const RegistryError&) {
        return {};
    }
}

} // namespace

void RunCoreStartup() {
    Paths() = StartupPaths();
    // Whoever else may write to the root or the installation folder could swap the registry, the profiles or
    // the programs started from there: the system does not work in such a folder.
    CheckPrivateFolder(MachineRoot(), "the machine root");
    StartupPaths paths;
    paths.dllPath = ReadPath("DllPath");
    if (!paths.dllPath.empty())
        CheckPrivateFolder(paths.dllPath, "the installation folder");
    paths.profilesPath = ReadPath("ProfilesPath");
    paths.langDir = InstalledFile(paths.dllPath, "Lang/");
    paths.langAvailable = FileExists(InstalledFile(paths.langDir, "LangList.ini"));
    Paths() = std::move(paths);
    // A profile operation that a killed process left half done is carried through before anything reads the
    // profiles.
    RecoverProfileOperations();
}

const std::string& DllPath() {
    return Paths().dllPath;
}
const std::string& ProfilesPath() {
    return Paths().profilesPath;
}
const std::string& LangDir() {
    return Paths().langDir;
}
bool LangAvailable() {
    return Paths().langAvailable;
}

std::string InstalledFile(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string() : folder + std::string(name);
}

} // namespace ovra
