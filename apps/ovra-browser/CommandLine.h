#pragma once
// The command line of ovra-browser:
//   ovra-browser [URL]                                             the window
//   ovra-browser --headless URL [--profile NAME] [--fill] [--command NAME]... [--dump]  the scripted run
// In the scripted run --profile NAME and --fill are the toolbar commands "profile:NAME" and "fill", run before
// those given with --command (ToolbarScript.h).
// A URL without a scheme is a local file.

#include <optional>
#include <string>
#include <vector>

namespace ovra {

struct BrowserCommandLine {
    bool headless = false;
    std::string url;
    std::string profile;
    bool fill = false;
    std::vector<std::string> commands; // --command, in order
    bool dump = false;
};

// nullopt with `error` for an unknown option, a missing value or a missing address in headless mode.
[[nodiscard]] std::optional<BrowserCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                                                 std::string& error);

// An address the host opens: an address with a scheme as it is, anything else as a local file path made
// absolute ("file://" + path, a "%" in it written "%25").
[[nodiscard]] std::string AddressOf(const std::string& urlOrPath);

} // namespace ovra
