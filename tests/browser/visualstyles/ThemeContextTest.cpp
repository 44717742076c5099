// The visual-styles context: activated only where the system has activation contexts, always paired with
// its deactivation, silent on every failure; bound by name without loading any library; and read by the
// window factory, which draws the windows made inside it with visual styles.
#include "browser/visualstyles/ThemeContext.h"
#include "browser/visualstyles/BoundActCtx.h"
#include "platform/window/VisualStyle.h"
#include "platform/window/Window.h"
#include "platform/window/qt/WidgetWindow.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>
#include <vector>

namespace ovra {
namespace {

// A system whose activation-context functions succeed or fail as told and log their calls.
struct FakeSystem {
    // Static, so every case and every test shares these flags and the log; each test sets both
    // flags and clears the log before building a scope.
    static inline bool createOk = true;
    static inline bool activateOk = true;
    static inline std::vector<std::string> calls;

    // Logs the source path and resource name, then hands back 42 as the made context or
    // INVALID_HANDLE_VALUE when told to fail; the cases expect resource name 2 on every create.
    static HANDLE Create(const ACTCTXA* record) {
        calls.push_back("create " + std::string(record->lpSource) + " " + std::to_string(record->lpResourceName));
        return createOk ? 42 : INVALID_HANDLE_VALUE;
    }
    // Writes cookie 7 even when activation fails, so only the expected log, which shows
    // "deactivate 7" just after a success, proves that a failed activation is never deactivated.
    static bool Activate(HANDLE ctx, ULONG_PTR* cookie) {
        calls.push_back("activate " + std::to_string(ctx));
        *cookie = 7;
        return activateOk;
    }
    static bool Deactivate(uint32_t, ULONG_PTR cookie) {
        calls.push_back("deactivate " + std::to_string(cookie));
        return true;
    }
    static void Release(HANDLE ctx) { calls.push_back("release " + std::to_string(ctx)); }

    // Each scope gets the given version, one fixed library path and the four logging functions, so
    // only the version and the two flags differ between cases.
    static ThemeContextSystem On(OsVersionInfo version) {
        return {version, "/opt/ovra/libOvraWebAid.so", {&Create, &Activate, &Deactivate, &Release}};
    }
};

OsVersionInfo Version(int platformId, int major, int minor) {
    OsVersionInfo info;
    info.platformId = platformId;
    info.major = major;
    info.minor = minor;
    return info;
}

// Version 5.0 on NT and the 9x platform make no call at all, while 5.1 and the Linux platform go
// on to create; a failure after creation ends in release alone, and a success ends in deactivate
// before release.
TEST(ThemeContextTest, EachFailurePathActivatesNothingAndUndoesOnlyWhatWasDone) {
    const OsVersionInfo xp = Version(kPlatformWinNT, 5, 1);
    struct Case {
        const char* name;
        OsVersionInfo version;
        bool createOk, activateOk;
        bool active;
        std::vector<std::string> calls; // activation, then deactivation
    };
    const std::vector<Case> cases = {
        {"Windows 2000", Version(kPlatformWinNT, 5, 0), true, true, false, {}},
        {"Windows 98", Version(kPlatformWin9x, 4, 10), true, true, false, {}},
        {"no context made", xp, false, true, false, {"create /opt/ovra/libOvraWebAid.so 2"}},
        {"made, not activated",
         xp,
         true,
         false,
         false,
         {"create /opt/ovra/libOvraWebAid.so 2", "activate 42", "release 42"}},
        {"activated",
         xp,
         true,
         true,
         true,
         {"create /opt/ovra/libOvraWebAid.so 2", "activate 42", "deactivate 7", "release 42"}},
        {"this platform",
         Version(kPlatformLinux, 6, 1),
         true,
         true,
         true,
         {"create /opt/ovra/libOvraWebAid.so 2", "activate 42", "deactivate 7", "release 42"}},
    };
    for (const auto& c : cases) {
        FakeSystem::createOk = c.createOk;
        FakeSystem::activateOk = c.activateOk;
        FakeSystem::calls.clear();
        {
            ThemeContextScope scope(FakeSystem::On(c.version));
            EXPECT_EQ(scope.Active(), c.active) << c.name;
        }
        EXPECT_EQ(FakeSystem::calls, c.calls) << c.name;
    }
}

TEST(ThemeContextTest, TheScopeDeactivatesWhenTheWindowCreationThrows) {
    // The scope is destroyed while the exception unwinds, so its deactivation and release must be
    // the last two calls logged.
    FakeSystem::createOk = FakeSystem::activateOk = true;
    FakeSystem::calls.clear();
    try {
        ThemeContextScope scope(FakeSystem::On(Version(kPlatformWinNT, 6, 0)));
        throw std::runtime_error("the window could not be made");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(FakeSystem::calls.back(), "release 42");
    EXPECT_EQ(FakeSystem::calls[FakeSystem::calls.size() - 2], "deactivate 7");
}

// Binding takes a function only from a platform module named with its ".dll" ending in either
// case, leaves a pointer that is already set alone, and returns null for other modules, for a name
// without the ending and for LoadLibraryA.
TEST(ThemeContextTest, FunctionsAreBoundOnlyFromThePlatformsOwnModulesAndNeverByLoadingALibrary) {
    void* proc = nullptr;
    BindProc(proc, "KERNEL32.DLL", "ActivateActCtx");
    EXPECT_EQ(proc, reinterpret_cast<void*>(&ActivateActCtx));
    void* kept = reinterpret_cast<void*>(&ReleaseActCtx);
    BindProc(kept, "kernel32.dll", "ActivateActCtx");
    EXPECT_EQ(kept, reinterpret_cast<void*>(&ReleaseActCtx)); // a bound pointer stays
    for (const auto& [module, function] : std::vector<std::pair<std::string, std::string>>{
             {"libc.so.6", "malloc"}, {"kernel32", "ActivateActCtx"}, {"kernel32.dll", "LoadLibraryA"}}) {
        void* none = nullptr;
        BindProc(none, module, function);
        EXPECT_EQ(none, nullptr) << module << " " << function;
    }
}

TEST(ThemeContextTest, WindowsMadeInsideTheLibrarysContextGetVisualStylesAndOthersTheClassicLook) {
    test::TempRoot root;
    int argc = 1;
    char name[] = "ThemeContextTest";
    char* argv[] = {name};
    QApplication app(argc, argv);
    // The running system's functions are kept; only the library path is pointed at the built
    // library, whose own manifest gives the context.
    ThemeContextSystem library = RunningThemeContextSystem();
    library.libraryPath = OVRA_WEBAID_LIBRARY;

    const auto makeForm = [] {
        auto* form = new QWidget;
        auto* layout = new QVBoxLayout(form);
        layout->addWidget(new QPushButton("Fill Form"));
        return form;
    };
    QWidget* themed = nullptr;
    {
        ThemeContextScope scope(library);
        ASSERT_TRUE(scope.Active());
        // While the scope is active, the common controls report version 6, and the form made here
        // is the one expected to be drawn with visual styles.
        EXPECT_EQ(CurrentCommonControlsVersion(), 6);
        themed = makeForm();
        (void)CreateChildWidgetWindow(themed, "TThemedForm", 0, nullptr);
    }
    // Leaving the scope restores the classic controls, so the second form made here gets the
    // "windows" style while the first keeps "fusion", down to its button.
    EXPECT_EQ(CurrentCommonControlsVersion(), kClassicCommonControls);
    QWidget* classic = makeForm();
    (void)CreateChildWidgetWindow(classic, "TClassicForm", 0, nullptr);
    EXPECT_EQ(themed->style()->name(), "fusion");
    EXPECT_EQ(themed->findChild<QPushButton*>()->style()->name(), "fusion");
    EXPECT_EQ(classic->style()->name(), "windows");

    // A file with no manifest of its own gives no context: the windows keep the host's look.
    library.libraryPath = root.WriteFile("plain.so", "no library");
    // A file without a manifest makes no context, and the common controls stay classic.
    ThemeContextScope none(library);
    EXPECT_FALSE(none.Active());
    EXPECT_EQ(CurrentCommonControlsVersion(), kClassicCommonControls);
    // Both forms are deleted here, after the last check that reads them.
    delete themed;
    delete classic;
}

} // namespace
} // namespace ovra
