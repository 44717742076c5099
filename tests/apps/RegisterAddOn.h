#pragma once
// Installs the built add-on library into a test's machine root and registers it there with ovra-regsvr, as
// the main job does, so that the browser host shows its toolbar. The test target defines
// OVRA_WEBAID_LIBRARY and depends on OvraWebAid and ovra-regsvr.

#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <filesystem>
#include <stdexcept>

namespace ovra::test {

// The installation folder (root + "OvraScribe/"), holding the registered library.
inline std::string RegisterAddOn(const TempRoot& root) {
    const std::string folder = root.Path() + "OvraScribe/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, folder + "libOvraWebAid.so",
                               std::filesystem::copy_options::overwrite_existing);
    const auto run =
        RunProgram("apps/ovra-regsvr/ovra-regsvr", {folder + "libOvraWebAid.so"}, root.Path() + "regsvr.txt");
    if (run.exitCode != 0)
        throw std::runtime_error("registering the add-on failed: " + run.err);
    return folder;
}

} // namespace ovra::test
