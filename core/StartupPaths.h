#pragma once
// The installation paths, read once per process at start-up and fixed afterwards: a change in the registry
// takes effect in the next process. The paths are taken as registration stored them, ending in "/"; nothing
// adds a missing one.

#include <string>
#include <string_view>

namespace ovra {

// The core's start-up step, run by each deliverable before anything else of the system (and by tests, again,
// after switching the machine root): reads Common\DllPath and Common\ProfilesPath and looks for the language
// list. Paths that cannot be read (missing, or stored with another type) are empty, as for an installation that
// was never registered. Throws, naming the folder and the fix, when another user may write to the machine root
// or to the installation folder (the paths are then empty). Must not run while other threads read the paths.
void RunCoreStartup();

[[nodiscard]] const std::string& DllPath();
[[nodiscard]] const std::string& ProfilesPath();
// DllPath + "Lang/".
[[nodiscard]] const std::string& LangDir();
// True when LangDir + "LangList.ini" exists; localisation is on only then.
[[nodiscard]] bool LangAvailable();

// A file or folder inside one of the folders above: `folder` + `name`, or empty while that folder is not
// known (an unregistered machine root), so that every file looked for is missing rather than one of the
// working folder. Every path the system builds from the installation paths goes through here.
[[nodiscard]] std::string InstalledFile(const std::string& folder, std::string_view name);

} // namespace ovra
