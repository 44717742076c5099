/*
 * Tests the helpers that describe the system and start programs. Version text and kind come from
 * an OsVersionInfo record, and small fonts follow the DPI of the installed Desktop. ShowInfo and
 * ExecFile report through message boxes, which FakeMessageBoxes records while it lives. ExecFile
 * starts programs in a working folder and hands addresses to the document opener. When a start
 * fails, it shows the system's error text in an error box.
 */
#include "core/SystemRoutines.h"

#include "platform/fs/Files.h"
#include "platform/shell/StartProcess.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace ovra {
namespace {

TEST(SystemRoutines, VersionTextAndKindTable) {
    struct Case {
        OsVersionInfo info;
        const char* text;
        int kind;
    } const cases[] = {
        {{kPlatformWin9x, 4, 0, 950, ""}, "Windows 95 (Build 950)", 1},
        {{kPlatformWin9x, 4, 10, 0, ""}, "Windows 98", 2},
        {{kPlatformWin9x, 4, 90, 3000, " A "}, "Windows Me (Build 3000:  A )", 3},
        {{kPlatformWin9x, 4, 20, 0, ""}, "", 0},
        {{kPlatformWinNT, 5, 0, 2195, "Service Pack 4"}, "Windows 2000 (Build 2195: Service Pack 4)", 4},
        {{kPlatformWinNT, 5, 1, 2600, ""}, "Windows XP (Build 2600)", 5},
        {{kPlatformWinNT, 5, 1, 2600, "Service Pack 3"}, "Windows XP (Build 2600: Service Pack 3)", 5},
        {{kPlatformWinNT, 5, 2, 3790, ""}, "Windows NT 5.2 (Build 3790)", 5},
        {{kPlatformWinNT, 6, 0, 6000, ""}, "Windows Vista (Build 6000)", 6},
        {{kPlatformWinNT, 6, 1, 7601, "Service Pack 1"}, "Windows NT 6.1 (Build 7601: Service Pack 1)", 7},
        {{kPlatformWinNT, 10, 0, 0, ""}, "Windows NT 10.0", 7},
        {{kPlatformWinNT, 4, 0, 1381, ""}, "Windows NT 4.0 (Build 1381)", 0},
        {{3, 0, 0, 0, ""}, "Windows", 0},
        {{3, 2, 1, 0, ""}, "Windows 2.1", 0},
        {{kPlatformLinux, 6, 18, 44, "Debian GNU/Linux 12 (bookworm)"},
         "Linux 6.18 (Build 44: Debian GNU/Linux 12 (bookworm))",
         7},
    };
    // Known versions get their name; others get the platform name with major.minor. The build
    // appears only when nonzero, and the service-pack text follows a colon as given, so " A "
    // shows two blanks. Unknown versions are kind 0.
    for (const Case& c : cases) {
        EXPECT_EQ(GetWindowsVersionText(c.info), c.text);
        EXPECT_EQ(GetWindowsVersionKind(c.info), c.kind) << c.text;
    }
}

TEST(SystemRoutines, ThisSystemReportsLinux) {
    EXPECT_TRUE(GetWindowsVersionText().starts_with("Linux "));
    EXPECT_EQ(GetWindowsVersionKind(), 7);
}

TEST(SystemRoutines, SmallFontsFollowTheDesktop) {
    class Dpi final : public Desktop {
    public:
        explicit Dpi(int dpi) : m_dpi(dpi) {}
        ColorValue SystemColor(int) const override { return 0; }
        int LogicalDpiX() const override { return m_dpi; }

    private:
        int m_dpi;
    };
    // The default desktop counts as small fonts, as 96 DPI does, while 144 does not. SetDesktop
    // returns the previous desktop, which is put back at the end so later tests see it.
    EXPECT_TRUE(IsSmallFonts());
    const auto previous = SetDesktop(std::make_shared<Dpi>(144));
    EXPECT_FALSE(IsSmallFonts());
    SetDesktop(std::make_shared<Dpi>(96));
    EXPECT_TRUE(IsSmallFonts());
    SetDesktop(previous);
}

TEST(SystemRoutines, ShowInfoIsTheProductsInformationBox) {
    FakeMessageBoxes boxes;
    ShowInfo("Saved");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const MessageBoxRequest box = boxes.Shown()[0];
    EXPECT_EQ(box.text, "Saved");
    EXPECT_EQ(box.caption, "OvraScribe");
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.owner, nullptr);
}

TEST(SystemRoutines, FailedStartShowsTheSystemsErrorText) {
    test::TempRoot root;
    FakeMessageBoxes boxes;
    auto* owner = reinterpret_cast<NativeWindow*>(0x1234);
    // The program does not exist, so the start fails with ENOENT, and the box carries the caller's
    // owner window.
    ExecFile(owner, "", root.Path() + "OvraTools.exe", "imgGrad", root.Path(), kShowNormal);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const MessageBoxRequest box = boxes.Shown()[0];
    EXPECT_EQ(box.text, SystemErrorText(ENOENT));
    EXPECT_EQ(box.caption, "OvraScribe");
    EXPECT_EQ(box.icon, MsgIcon::Error);
    EXPECT_EQ(box.owner, owner);

    // A relative name is looked for in the working folder; a missing working folder fails the start too.
    ExecFile(nullptr, "open", "OvraTools.exe", "", root.Path(), kShowNormal);
    ExecFile(nullptr, "open", "/bin/true", "", root.Path() + "missing/", kShowNormal);
    // Each of the two failures adds one box, for three in all.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[2].text, SystemErrorText(ENOENT));
}

std::string WaitForFile(const std::string& path) {
    // Polls for a nonempty file up to 500 times, 10 ms apart. It then waits 20 ms more so the
    // writer can finish before the read. On timeout the result is empty.
    for (int i = 0; i < 500; ++i) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && st.st_size > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return ReadFileBytes(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(SystemRoutines, StartsAProgramWithOneArgumentInItsFolder) {
    test::TempRoot root;
    FakeMessageBoxes boxes;
    const std::string program =
        root.WriteFile("bin/Profiles", "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$PWD\" > out\n");
    ::chmod(program.c_str(), 0755);
    // Creates the Data folder that serves as the working folder.
    root.WriteFile("Data/.keep", "");
    // The argument reaches the program as it is: blanks, quotes and shell characters change nothing.
    const std::string argument = "My Home=pa ss'; rm -rf $HOME \"x\"";
    ExecFile(nullptr, "", program, argument, root.Path() + "Data/", kShowNormal);
    EXPECT_TRUE(boxes.Shown().empty());
    // PWD has no trailing separator, so the folder is expected without one.
    EXPECT_EQ(WaitForFile(root.Path() + "Data/out"), "1|" + argument + "|" + root.Path() + "Data");
    // waitpid on any child returns -1 with ECHILD when the process has no children.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the program is no child of ours, nor left as a zombie";
    EXPECT_EQ(errno, ECHILD);
}

TEST(SystemRoutines, DocumentsAndAddressesGoToTheOpener) {
    test::TempRoot root;
    FakeMessageBoxes boxes;
    const std::string opener =
        root.WriteFile("opener", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    ::chmod(opener.c_str(), 0755);
    SetDocumentOpener(opener);
    // The address is passed to the opener as its one argument.
    ExecFile(nullptr, "", "http://www.example.org/", "", "", kShowRestore);
    EXPECT_EQ(WaitForFile(root.Path() + "opened"), "http://www.example.org/");
    // A missing opener fails with ENOENT; this is the only start that shows a box.
    SetDocumentOpener(root.Path() + "no-opener");
    ExecFile(nullptr, "", "mailto:help@example.org?Subject=Support&Body=", "", "", kShowNormal);
    // Resets the opener to xdg-open so later tests do not use the temporary script.
    SetDocumentOpener("xdg-open");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, SystemErrorText(ENOENT));
}

} // namespace
} // namespace ovra
