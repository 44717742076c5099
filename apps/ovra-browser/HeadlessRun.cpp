#include "apps/ovra-browser/HeadlessRun.h"

#include "apps/ovra-browser/FieldDump.h"
#include "apps/ovra-browser/FormsDump.h"
#include "apps/ovra-browser/LinkDragRun.h"
#include "apps/ovra-browser/PasswordPrompt.h"
#include "apps/ovra-browser/ToolbarScript.h"
#include "apps/ovra-browser/UserScript.h"
#include "core/ProfileOperation.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/SecureWipe.h"
#include "core/Settings.h"
#include "core/browseraccess/HostWindowContext.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/com/Variant.h"
#include "platform/dom/Window.h"
#include "platform/fs/MachineRoot.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/ModelInput.h"
#include "platform/host/qt/LiveEngine.h"
#include "platform/text/AnsiText.h"

#include <chrono>
#include <filesystem>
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

// Whether the profile chosen for the run is still there, perhaps under the name a rename gave it; errors
// (the operation lock not to be had, an operation left half done) go to `why`.
bool ChosenProfileIsThere(const std::string& name, std::string& why) {
    try {
        if (LocateProfile(name))
            return true;
        why = "it is gone";
    } catch (const std::exception& e) {
        why = e.what();
    }
    return false;
}

// Records the window could not write (its profile was deleted, or locked and its password not given): the
// window told why on standard error, and the run has failed.
bool RecordsDropped(std::ostream& err) {
    const int dropped = TakeDroppedWindowChanges();
    if (dropped > 0)
        err << "ovra-browser: " << dropped << (dropped == 1 ? " record was" : " records were") << " not written\n";
    return dropped > 0;
}

// What the run cannot start with, or empty.
std::string RefusedInput(const BrowserCommandLine& line) {
    std::error_code ec;
    if (IsLocalPath(line.url) && std::filesystem::is_directory(line.url, ec))
        return line.url + " is a folder, not a page";
    if (line.profile && line.profile->empty())
        return "--profile needs a profile name";
    // Text that is not UTF-8 would reach the page and the profile's files altered, each bad byte as "?".
    if (std::string notUtf8 = TextNotUtf8(line); !notUtf8.empty())
        return notUtf8;
    if (line.dumpForms && RegReadString("ProfilesPath", kSectionCommon).empty())
        return "--dump-forms: the add-on library is not registered in the machine root " + MachineRoot();
    return {};
}

} // namespace

int RunHeadless(const BrowserCommandLine& line, std::ostream& out, std::ostream& err) {
    // A message may quote the command line, whose addresses and file names are bytes: never raw on the terminal.
    const auto say = [&err](const std::string& message) {
        err << "ovra-browser: " << EscapeMalformedUtf8(message) << "\n";
    };
    if (const std::string refused = RefusedInput(line); !refused.empty()) {
        say(refused);
        return 1;
    }
    HostOptions options;
    options.context = HostWindowContextHooks();
    BrowserHost host(options);
    host.RegisterAutomationBrowser();
    BrowserWindow& window = host.OpenWindow();
    // Torn down before the host, whose window the live page shows its pages in.
    std::unique_ptr<LiveSession> web;
    if (line.engine == PageEngineKind::Web) {
        web = WebEngine().OpenSession(window,
                                      [&say](const std::string& dialog) { say("dismissed the page's " + dialog); });
    }
    ModelInput modelInput(window);
    UserInput& user = web ? web->Input() : modelInput;
    const auto settle = [&] {
        if (web)
            return web->WaitSettled(kWebPageTimeout);
        host.RunUntilIdle();
        return true;
    };
    const std::string address = AddressOf(line.url);
    const Variant none(0);
    window.Browser()->Navigate(address, none, none, none, none);
    const bool settled = settle();
    if (!window.NavigationError().empty()) {
        say(window.NavigationError());
        return 1;
    }
    if (!settled || (web && web->LoadFailed())) {
        say("cannot load " + address + (settled ? "" : ": time-out"));
        return 1;
    }
    // A page is never shown short without a word: say which frames it lacks and why.
    if (const Window* page = window.Page())
        for (const std::string& frame : page->FramesLeftOut())
            say("frame left out: " + frame);
    using Step = BrowserCommandLine::Step;
    std::vector<Step> steps;
    if (line.fill)
        steps.push_back({Step::Kind::Command, "fill", {}});
    steps.insert(steps.end(), line.steps.begin(), line.steps.end());
    if (line.profile)
        steps.insert(steps.begin(), {Step::Kind::Command, ProfileCommand(*line.profile), {}});
    int code = 0;
    for (const Step& step : steps) {
        std::string error;
        const bool done = step.kind == Step::Kind::Command ? RunToolbarCommand(window, step.text, error)
                          : step.kind == Step::Kind::Act   ? RunUserAction(window, user, step.text, error)
                                                         : RunContextMenu(window, user, step.text, step.target, error);
        if (!done) {
            say(error);
            code = 1;
            break;
        }
        (void)settle();
        if (RecordsDropped(err)) {
            code = 1;
            break;
        }
        // The profile chosen with --profile, or any whose password a step asked for, must not stay locked.
        const std::string chosen = line.profile ? Utf8ToAnsi(*line.profile) : std::string();
        const std::string asked = TakeAskedProfile();
        const std::string& locked = StaysLocked(chosen) ? chosen : asked;
        if (StaysLocked(locked)) {
            say("the profile '" + AnsiToUtf8(locked) + "' stays locked");
            code = 1;
            break;
        }
        // Profiles may delete the chosen profile while its password is asked: what the run does would then be
        // recorded into another profile or nowhere, so it goes no further. (A rename is followed by the window.)
        std::string why;
        const auto profile = step.kind == Step::Kind::Command ? ProfileCommandName(step.text) : std::nullopt;
        if (profile && !ChosenProfileIsThere(Utf8ToAnsi(*profile), why)) {
            say("the profile '" + *profile + "' could not be loaded: " + why);
            code = 1;
            break;
        }
    }
    if (code == 0 && !line.dragLink.empty()) {
        code = RunLinkDrag(window, user, line.dragLink, err);
        (void)settle();
        if (RecordsDropped(err))
            code = 1;
    }
    if (line.dump && window.Page()) {
        for (const auto& dumped : DumpFields(*window.Page()))
            out << dumped << "\n";
    }
    if (web && !line.picture.empty() && !web->SavePicture(line.picture, 800, 600)) {
        say("cannot write the picture " + line.picture);
        code = 1;
    }
    if (line.dumpForms) {
        window.Act([&](UserActions&) {
            const std::string profile = RegReadString("CurrentProfile", kSectionCommon);
            for (const auto& dumped : DumpQuickForms(profile))
                out << dumped << "\n";
        });
    }
    window.Quit();
    return code;
}

} // namespace ovra
