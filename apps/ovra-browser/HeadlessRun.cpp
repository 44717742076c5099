#include "apps/ovra-browser/HeadlessRun.h"

#include "apps/ovra-browser/FieldDump.h"
#include "apps/ovra-browser/ToolbarScript.h"
#include "apps/ovra-browser/LinkDragRun.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/SecureWipe.h"
#include "core/browseraccess/HostWindowContext.h"
#include "platform/com/Variant.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/qt/LivePageView.h"
#include "platform/host/qt/WebEngineSession.h"

#include <chrono>
#include <memory>
#include <ostream>

namespace ovra {

namespace {

constexpr std::chrono::seconds kWebPageTimeout{60};

// The toolbar leaves a locked profile alone when its password was not given or was wrong: a scripted run that
// asked for that profile has then failed, and goes no further (a later command would only ask again).
bool StaysLocked(const std::string& profile) {
    if (profile.empty() || !IsProfileEncrypted(profile))
        return false;
    std::optional<std::string> proved = PwdCache().Lookup(profile);
    if (!proved)
        return true;
    SecureWipe(*proved);
    return false;
}

} // namespace

int RunHeadless(const BrowserCommandLine& line, std::ostream& out, std::ostream& err)
{
    HostOptions options;
    options.context = HostWindowContextHooks();
    BrowserHost host(options);
    host.RegisterAutomationBrowser();
    BrowserWindow& window = host.OpenWindow();
    // Torn down before the host, whose window the live page shows its pages in.
    std::unique_ptr<WebEngineSession> web;
    if (line.engine == PageEngineKind::Web) web = std::make_unique<WebEngineSession>(window);
    const auto settle = [&] {
        if (web) return web->Page().WaitSettled(kWebPageTimeout);
        host.RunUntilIdle();
        return true;
    };
    const std::string address = AddressOf(line.url);
    const Variant none(0);
    window.Browser()->Navigate(address, none, none, none, none);
    const bool settled = settle();
    if (!window.NavigationError().empty()) {
        err << "ovra-browser: " << window.NavigationError() << "\n";
        return 1;
    }
    if (!settled || (web && web->Page().LoadFailed())) {
        err << "ovra-browser: cannot load " << address << (settled ? "" : ": time-out") << "\n";
        return 1;
    }
    // A page is never shown short without a word: say which frames it lacks and why.
    if (const Window* page = window.Page())
        for (const std::string& frame : page->FramesLeftOut()) err << "ovra-browser: frame left out: " << frame << "\n";
    int code = 0;
    std::vector<std::string> commands;
    if (line.fill)
        commands.push_back("fill");
    commands.insert(commands.end(), line.commands.begin(), line.commands.end());
    // The profile is chosen on the toolbar for its commands (a drag alone shows it in the Linking bar).
    if (!line.profile.empty() && !commands.empty())
        commands.insert(commands.begin(), "profile:" + line.profile);
    for (const std::string& command : commands) {
        std::string error;
        if (!RunToolbarCommand(window, command, error)) {
            err << "ovra-browser: " << error << "\n";
            code = 1;
            break;
        }
        (void)settle();
        if (StaysLocked(line.profile)) {
            err << "ovra-browser: the profile '" << line.profile << "' stays locked\n";
            code = 1;
            break;
        }
    }
    if (code == 0 && !line.dragLink.empty()) {
        code = RunLinkDrag(host, window, line.profile, line.dragLink, err);
        (void)settle();
    }
    if (line.dump && window.Page()) {
        for (const auto& dumped : DumpFields(*window.Page())) out << dumped << "\n";
    }
    if (web && !line.picture.empty() && !SaveLivePagePicture(web->Page(), line.picture, 800, 600)) {
        err << "ovra-browser: cannot write the picture " << line.picture << "\n";
        code = 1;
    }
    window.Quit();
    return code;
}

} // namespace ovra
