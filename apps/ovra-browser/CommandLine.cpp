#include "apps/ovra-browser/CommandLine.h"

#include <filesystem>

namespace ovra {

std::optional<BrowserCommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error)
{
    BrowserCommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--fill") {
            line.fill = true;
        } else if (arg == "--dump") {
            line.dump = true;
        } else if (arg == "--command") {
            if (i + 1 >= args.size()) {
                error = "--command needs a command name";
                return std::nullopt;
            }
            line.commands.push_back(args[++i]);
        } else if (arg == "--profile") {
            if (i + 1 >= args.size()) {
                error = "--profile needs a profile name";
                return std::nullopt;
            }
            line.profile = args[++i];
        } else if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (line.url.empty()) {
            line.url = arg;
        } else {
            error = "more than one address: " + arg;
            return std::nullopt;
        }
    }
    if (line.headless && line.url.empty()) {
        error = "--headless needs an address";
        return std::nullopt;
    }
    return line;
}

std::string AddressOf(const std::string& urlOrPath)
{
    const auto colon = urlOrPath.find(':');
    const auto slash = urlOrPath.find('/');
    if (colon != std::string::npos && colon > 1 && (slash == std::string::npos || colon < slash)) return urlOrPath;
    // The host reads "%" and two hex digits of a file address as one character: a "%" of the name is written
    // as "%25" so the name stands as given.
    std::string address = "file://";
    for (const char c : std::filesystem::absolute(urlOrPath).lexically_normal().string())
        address += c == '%' ? std::string("%25") : std::string(1, c);
    return address;
}

} // namespace ovra
