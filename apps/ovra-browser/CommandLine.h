#pragma once
// The command line of ovra-browser:
//   ovra-browser [URL]                                             the window
//   ovra-browser --headless URL [--profile NAME] [--fill] [--command NAME | --act ACTION |
//                --context-menu ENTRY --target NAME]... [--drag-link KEY=FIELD] [--dump] [--dump-forms]
//                [--engine gumbo|web [--picture FILE]]                the scripted run
// In the scripted run --profile NAME and --fill are the toolbar commands "profile:NAME" and "fill", run before
// the steps: toolbar commands (ToolbarScript.h), the user's actions on the page and context-menu entries
// (UserScript.h), in the order given; the drag shows the current profile, the one chosen with --profile.
// --dump prints the page's fields, --dump-forms the quick-form entries of the current profile (FormsDump.h).
// The scripted run reads pages into the page model with the HTML parser ("gumbo", the default) or shows them
// in the real browser engine offscreen ("web").
// A URL without a scheme is a local file.

#include <optional>
#include <string>
#include <vector>

namespace ovra {

enum class PageEngineKind { Gumbo, Web };

struct BrowserCommandLine {
    bool headless = false;
    PageEngineKind engine = PageEngineKind::Gumbo;
    std::string url;
    std::optional<std::string> profile; // as given: an empty name is refused when the run starts
    bool fill = false;
    struct Step {
        enum class Kind { Command, Act, ContextMenu } kind;
        std::string text;   // the command, the action, the menu entry
        std::string target; // --target of a context-menu entry
    };
    std::vector<Step> steps; // in order
    std::string dragLink;    // KEY=FIELD: a profile value dragged from the Linking bar onto a page field
    bool dump = false;
    std::string picture; // a PNG file the page is drawn into at the end (with --engine web)
    bool dumpForms = false;
};

// nullopt with `error` for an unknown option, a missing value, an option given twice that takes one value
// (--profile, --drag-link, --engine, --picture) or a missing address in headless mode.
[[nodiscard]] std::optional<BrowserCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                                                 std::string& error);

// The text given for the page and the profile that is not UTF-8, named with its option (malformed bytes shown
// as "\xNN"); empty when all of it is. The address is not looked at: a file's name is bytes.
[[nodiscard]] std::string TextNotUtf8(const BrowserCommandLine& line);

// True for a local file path, one without a scheme of its own.
[[nodiscard]] bool IsLocalPath(const std::string& urlOrPath);

// An address the host opens: an address with a scheme as it is, anything else as a local file path made
// absolute ("file://" + path, a "%" in it written "%25").
[[nodiscard]] std::string AddressOf(const std::string& urlOrPath);

} // namespace ovra
