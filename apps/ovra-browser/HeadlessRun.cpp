#include "apps/ovra-browser/HeadlessRun.h"

#include "apps/ovra-browser/FieldDump.h"
#include "apps/ovra-browser/FormsDump.h"
#include "apps/ovra-browser/ToolbarScript.h"
#include "apps/ovra-browser/UserScript.h"
#include "core/Settings.h"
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
    using Step = BrowserCommandLine::Step;
    std::vector<Step> steps;
    if (!line.profile.empty())
        steps.push_back({Step::Kind::Command, "profile:" + line.profile, {}});
    if (line.fill)
        steps.push_back({Step::Kind::Command, "fill", {}});
    steps.insert(steps.end(), line.steps.begin(), line.steps.end());
    int code = 0;
    for (const Step& step : steps) {
        std::string error;
        const bool done = step.kind == Step::Kind::Command ? RunToolbarCommand(window, step.text, error)
                          : step.kind == Step::Kind::Act   ? RunUserAction(window, step.text, error)
                                                           : RunContextMenu(window, step.text, step.target, error);
        if (!done) {
            err << "ovra-browser: " << error << "\n";
            code = 1;
            break;
        }
        host.RunUntilIdle();
    }
    if (line.dump && window.Page()) {
        for (const auto& dumped : DumpFields(*window.Page())) out << dumped << "\n";
    }
    if (line.dumpForms) {
        window.Act([&](UserActions&) {
            const std::string profile = RegReadString("CurrentProfile", kSectionCommon);
            for (const auto& dumped : DumpQuickForms(profile)) out << dumped << "\n";
        });
    }
    window.Quit();
    return code;
}

} // namespace ovra
