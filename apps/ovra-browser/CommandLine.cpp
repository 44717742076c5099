/*
 * Turns the argument list into a BrowserCommandLine in one left-to-right pass, then checks the
 * rules that span several options once every argument has been seen. It also checks the option
 * texts for UTF-8 and turns an address or a local path into what the host navigates to.
 * ParseCommandLine stops at the first error, so the message names only that one, and IsLocalPath
 * decides which inputs AddressOf turns into file addresses.
 */
#include "apps/ovra-browser/CommandLine.h"

#include "platform/text/AnsiText.h"

#include <filesystem>
#include <set>
#include <utility>

namespace ovra {

std::optional<BrowserCommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    BrowserCommandLine line;
    // An option of one value given again would silently replace the first: the user meant both.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The repeat test runs before the option's value is read, so a second "--engine" is
        // refused even when its value is also bad.
        if ((arg == "--engine" || arg == "--picture" || arg == "--drag-link" || arg == "--profile") &&
            !given.insert(arg).second) {
            error = arg + " may be given once";
            return std::nullopt;
        }
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--fill") {
            line.fill = true;
        } else if (arg == "--dump") {
            line.dump = true;
        } else if (arg == "--dump-forms") {
            line.dumpForms = true;
        } else if (arg == "--command" || arg == "--act" || arg == "--context-menu") {
            // The value is taken by advancing i, so it is never read as an option itself: "--act
            // --dump" makes "--dump" the action's text.
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            using Kind = BrowserCommandLine::Step::Kind;
            const Kind kind = arg == "--command" ? Kind::Command : arg == "--act" ? Kind::Act : Kind::ContextMenu;
            line.steps.push_back({kind, args[++i], {}});
        } else if (arg == "--target") {
            // A target is accepted only right after a context-menu step that has none yet, so
            // "--context-menu Copy --target q --target r" fails on the second target.
            if (i + 1 >= args.size() || line.steps.empty() ||
                line.steps.back().kind != BrowserCommandLine::Step::Kind::ContextMenu ||
                !line.steps.back().target.empty()) {
                error = "--target NAME follows --context-menu ENTRY";
                return std::nullopt;
            }
            line.steps.back().target = args[++i];
        } else if (arg == "--engine") {
            // A missing value reads as empty and fails the gumbo-or-web test below with the same
            // message.
            const std::string engine = i + 1 < args.size() ? args[++i] : std::string();
            if (engine != "gumbo" && engine != "web") {
                error = "--engine needs gumbo or web";
                return std::nullopt;
            }
            line.engine = engine == "web" ? PageEngineKind::Web : PageEngineKind::Gumbo;
        } else if (arg == "--picture") {
            if (i + 1 >= args.size()) {
                error = "--picture needs a file name";
                return std::nullopt;
            }
            line.picture = args[++i];
        } else if (arg == "--drag-link") {
            // Only the presence of "=" is checked here, so "--drag-link login=" passes.
            if (i + 1 >= args.size() || args[i + 1].find('=') == std::string::npos) {
                error = "--drag-link needs KEY=FIELD";
                return std::nullopt;
            }
            line.dragLink = args[++i];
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
    // These checks wait for the whole line because "--picture" may come before "--engine web".
    if (!line.picture.empty() && line.engine != PageEngineKind::Web) {
        error = "--picture needs --engine web";
        return std::nullopt;
    }
    // Likewise, a context-menu step can be known to lack a target only once no later "--target"
    // can follow.
    for (const auto& step : line.steps) {
        if (step.kind == BrowserCommandLine::Step::Kind::ContextMenu && step.target.empty()) {
            error = "--context-menu " + step.text + " needs --target NAME";
            return std::nullopt;
        }
    }
    if (line.headless && line.url.empty()) {
        error = "--headless needs an address";
        return std::nullopt;
    }
    return line;
}

std::string TextNotUtf8(const BrowserCommandLine& line) {
    // Pointers into `line`, valid while it lives; the order of this list is the order of checking,
    // so a bad profile name is reported first.
    std::vector<std::pair<std::string, const std::string*>> texts; // option, text
    if (line.profile)
        texts.emplace_back("--profile", &*line.profile);
    using Kind = BrowserCommandLine::Step::Kind;
    for (const auto& step : line.steps) {
        texts.emplace_back(step.kind == Kind::Command ? "--command"
                           : step.kind == Kind::Act   ? "--act"
                                                      : "--context-menu",
                           &step.text);
        if (step.kind == Kind::ContextMenu)
            texts.emplace_back("--target", &step.target);
    }
    // The drag link is checked even when it is empty, and an empty one passes.
    texts.emplace_back("--drag-link", &line.dragLink);
    for (const auto& [option, text] : texts)
        if (!IsUtf8(*text))
            return option + " " + EscapeMalformedUtf8(*text) + ": the text is not UTF-8";
    return {};
}

bool IsLocalPath(const std::string& urlOrPath) {
    const auto colon = urlOrPath.find(':');
    const auto slash = urlOrPath.find('/');
    return colon == std::string::npos || colon <= 1 || (slash != std::string::npos && slash < colon);
}

std::string AddressOf(const std::string& urlOrPath) {
    if (!IsLocalPath(urlOrPath))
        return urlOrPath;
    // The host reads "%" and two hex digits of a file address as one character: a "%" of the name is written
    // as "%25" so the name stands as given.
    std::string address = "file://";
    for (const char c : std::filesystem::absolute(urlOrPath).lexically_normal().string())
        address += c == '%' ? std::string("%25") : std::string(1, c);
    return address;
}

} // namespace ovra
