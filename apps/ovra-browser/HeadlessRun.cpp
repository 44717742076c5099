#include "apps/ovra-browser/HeadlessRun.h"

#include "apps/ovra-browser/FieldDump.h"
#include "apps/ovra-browser/ToolbarScript.h"
#include "core/browseraccess/HostWindowContext.h"
#include "platform/com/Variant.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"

#include <ostream>

namespace ovra {

int RunHeadless(const BrowserCommandLine& line, std::ostream& out, std::ostream& err)
{
    HostOptions options;
    options.context = HostWindowContextHooks();
    BrowserHost host(options);
    host.RegisterAutomationBrowser();
    BrowserWindow& window = host.OpenWindow();
    const std::string address = AddressOf(line.url);
    const Variant none(0);
    window.Browser()->Navigate(address, none, none, none, none);
    host.RunUntilIdle();
    if (!window.NavigationError().empty()) {
        err << "ovra-browser: " << window.NavigationError() << "\n";
        return 1;
    }
    // A page is never shown short without a word: say which frames it lacks and why.
    if (const Window* page = window.Page())
        for (const std::string& frame : page->FramesLeftOut()) err << "ovra-browser: frame left out: " << frame << "\n";
    int code = 0;
    std::vector<std::string> commands;
    if (!line.profile.empty())
        commands.push_back("profile:" + line.profile);
    if (line.fill)
        commands.push_back("fill");
    commands.insert(commands.end(), line.commands.begin(), line.commands.end());
    for (const std::string& command : commands) {
        std::string error;
        if (!RunToolbarCommand(window, command, error)) {
            err << "ovra-browser: " << error << "\n";
            code = 1;
            break;
        }
        host.RunUntilIdle();
    }
    if (line.dump && window.Page()) {
        for (const auto& dumped : DumpFields(*window.Page())) out << dumped << "\n";
    }
    window.Quit();
    return code;
}

} // namespace ovra
