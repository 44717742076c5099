// Notifications between processes: the forms named by the English language file first, then the Band
// windows by kind; dead entries go; a password skips windows that are not the product's; windows that
// notify each other while handling do not deadlock; a stopped process holds no sender up; bad Band names end
// with a clear error.

#include "core/Notify.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "platform/registry/Registry.h"
#include "platform/window/Window.h"
#include "tests/fixtures/ForkedChild.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <set>

namespace ovra {
namespace {

// The command value that ends a child's serving loop.
constexpr uint32_t kQuit = 0;

// The value names of the Band key are the registered window handles in decimal; a missing key
// gives an empty list.
std::vector<std::string> BandNames() {
    auto key = RegKey::Open(RootKey::LocalMachine, "Software\\OvraScribe\\Band");
    return key ? key->GetValueNames() : std::vector<std::string>{};
}

class NotifyTest : public ::testing::Test {
protected:
    // Points DllPath at a temporary inst/ folder before startup, then writes an English file whose
    // sections decide which form windows are notified and in what order: PasswordForm before
    // ProfilesForm.
    NotifyTest() {
        RegWriteString("DllPath", m_root.Path() + "inst/", kSectionCommon);
        RunCoreStartup();
        m_root.WriteFile("inst/Lang/_English.ini",
                         "[PasswordForm]\r\ncPassword1.Caption=Password\r\n[AboutBox]\r\n[ProfilesForm]\r\n");
        m_log = m_root.Path() + "log";
    }
    // Resets the process-wide product flag and the stall timeout so the next test starts from the
    // defaults.
    ~NotifyTest() override {
        for (const HWND wnd : m_windows)
            DestroyWindow(wnd);
        SetProductProcess(false);
        SetSendStallTimeout(std::chrono::milliseconds(5000));
    }

    // A window that writes "<label> <code> <op> <S1>" for every notification it handles (appended whole, so
    // the lines of all processes stand in the order of handling), then runs `then`.
    HWND Logged(const std::string& className, const std::string& label,
                std::function<void(HWND, const TNotifyRecord&)> then = {}) {
        // The path is copied into a local that the window procedure captures by value, so the
        // procedure does not reach back into the fixture for it.
        const std::string log = m_log;
        return CreateWindow(className, "", [=](HWND self, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
            // Other messages and malformed blocks return 0 without logging.
            const auto notification = msg == WM_COPYDATA ? ReadNotification(lParam) : std::nullopt;
            if (!notification)
                return 0;
            const TNotifyRecord& record = notification->Record;
            const std::string line = label + " " + std::to_string(notification->Code) + " " +
                                     std::to_string(record.Code) + " " + RecordText(record.S1) + "\n";
            // Opening with O_APPEND for each line makes every write land whole at the current end,
            // so lines from several processes follow the order of handling.
            const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
            (void)!::write(fd, line.data(), line.size());
            ::close(fd);
            if (then)
                then(self, record);
            return 1;
        });
    }
    // Registers the window under its kind and keeps it for the destructor to destroy.
    HWND Band(const std::string& label, int kind) {
        const HWND wnd = Logged("TBandWindow", label);
        RegisterBandWindow(wnd, kind);
        m_windows.push_back(wnd);
        return wnd;
    }
    // The first word of each logged line, from line `from` on.
    std::vector<std::string> Labels(size_t from = 0) const {
        std::ifstream in(m_log);
        std::vector<std::string> labels;
        for (std::string line; std::getline(in, line);)
            labels.push_back(line.substr(0, line.find(' ')));
        // from is clamped to the number of lines, so a start past the end gives an empty list.
        labels.erase(labels.begin(), labels.begin() + static_cast<long>(std::min(from, labels.size())));
        return labels;
    }
    std::vector<std::string> Lines() const {
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    test::TempRoot m_root;
    std::string m_log;
    std::vector<HWND> m_windows;
};

// Forms first in file order, then kinds 1, 2 and 3, each kind from both processes in any order.
void ExpectDeliveryOrder(const std::vector<std::string>& labels) {
    // Two forms plus three kinds times two processes.
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[0], "C:form") << "PasswordForm comes first in the English file";
    EXPECT_EQ(labels[1], "P:form");
    for (int kind = 1; kind <= 3; ++kind) {
        // Slots 2–3 hold kind 1, 4–5 kind 2 and 6–7 kind 3; each pair is compared as a set because
        // the order between processes within a kind is not fixed.
        const std::set<std::string> got(labels.begin() + 2 * kind, labels.begin() + 2 * kind + 2);
        EXPECT_EQ(got, (std::set<std::string>{"P:" + std::to_string(kind), "C:" + std::to_string(kind)}));
    }
}

TEST_F(NotifyTest, FormsThenBandsByKindAcrossProcessesAndDeadEntriesGo) {
    // The parent has a ProfilesForm and registers kinds out of order (3, 1, 2); the child has a
    // PasswordForm and registers 2, 3, 1, so delivery order cannot come from the order of
    // registration.
    SetProductProcess(true);
    m_windows.push_back(Logged("TProfilesForm", "P:form"));
    for (const int kind : {3, 1, 2})
        Band("P:" + std::to_string(kind), kind);
    test::ForkedChild child([this](test::ChildChannel& channel) {
        SetProductProcess(true);
        (void)Logged("TPasswordForm", "C:form");
        for (const int kind : {2, 3, 1})
            Band("C:" + std::to_string(kind), kind);
        channel.Report(1);
        while (channel.ServeUntilCommand() != kQuit) {
        }
    });
    test::ForkedChild crashed([this](test::ChildChannel& channel) {
        // Reports its band window's handle so the parent can look for that registry entry after
        // killing it.
        channel.Report(Band("X:1", 1));
        channel.ServeUntilCommand();
    });
    ASSERT_EQ(child.Read(), 1u);
    const std::string crashedName = std::to_string(crashed.Read());
    ::kill(crashed.Pid(), SIGKILL);
    crashed.Wait();
    // 0x7FFFFFF0 is 2147483632 in decimal, the name checked below.
    RegisterBandWindow(0x7FFFFFF0, 1); // a window that never was

    NotifyQuickFormsChanged(0, QuickFormsOp::qfRefreshSite, "example.com", "");
    ExpectDeliveryOrder(Labels());
    const auto names = BandNames();
    // Six entries stay: three from the parent and three from the child; the killed process's entry
    // and the never-created window's entry are removed during delivery.
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(std::count(names.begin(), names.end(), crashedName), 0) << "the crashed process's entry is gone";
    EXPECT_EQ(std::count(names.begin(), names.end(), "2147483632"), 0);
    // The log line shows 1004 as the copy-data code and 1 as the operation of qfRefreshSite.
    EXPECT_EQ(Lines()[0], "C:form 1004 1 example.com");

    NotifyProfileChanged(0, "", ""); // an empty 1003 goes everywhere like any other
    ExpectDeliveryOrder(Labels(8));
    EXPECT_EQ(Lines()[8].substr(0, 12), "C:form 1003 ");
}

// The outsider never calls SetProductProcess. A real password goes only to product windows;
// kLockedPasswordState goes to all of them, and Labels(1) skips the first delivery.
TEST_F(NotifyTest, APasswordReachesOnlyTheProductsWindows) {
    test::ForkedChild outsider([this](test::ChildChannel& channel) {
        Band("O:2", 2); // a process that is not the product's
        channel.Report(1);
        channel.ServeUntilCommand();
    });
    test::ForkedChild product([this](test::ChildChannel& channel) {
        SetProductProcess(true);
        Band("C:1", 1);
        channel.Report(1);
        channel.ServeUntilCommand();
    });
    outsider.Read();
    product.Read();

    NotifyProfileChanged(0, "Home", "secret");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"C:1"}));
    NotifyProfileChanged(0, "Home", kLockedPasswordState);
    EXPECT_EQ(Labels(1), (std::vector<std::string>{"C:1", "O:2"}));
    EXPECT_EQ(BandNames().size(), 2u) << "a skipped window keeps its entry";
}

TEST_F(NotifyTest, WindowsThatNotifyEachOtherWhileHandlingDoNotDeadlock) {
    // Each window answers operation k < 2 with a notification of k + 1 to everyone: the sends nest across
    // both processes while each side waits in its own.
    const auto renotify = [](HWND self, const TNotifyRecord& record) {
        // Starting from qfRebuild (operation 0): both windows handle it (2), each resends
        // operation 1 to both (4), and each of those resends operation 2 to both (8). Operation 2
        // is not resent, so the total is 14. The sender's own window is not skipped.
        if (record.Code < 2)
            NotifyQuickFormsChanged(self, static_cast<QuickFormsOp>(record.Code + 1), "", "");
    };
    m_windows.push_back(Logged("TBandWindow", "P", renotify));
    RegisterBandWindow(m_windows.back(), 1);
    test::ForkedChild child([&](test::ChildChannel& channel) {
        RegisterBandWindow(Logged("TBandWindow", "C", renotify), 2);
        channel.Report(1);
        channel.ServeUntilCommand();
    });
    child.Read();
    NotifyQuickFormsChanged(0, QuickFormsOp::qfRebuild, "", "");
    EXPECT_EQ(Labels().size(), 2u + 4u + 8u);
}

TEST_F(NotifyTest, AStoppedProcessHoldsNoSenderUpAndHandlesTheNotificationsOnceItRuns) {
    // The stopped process has a form window and a tool band: the sender passes both and reaches the Linking bar.
    SetSendStallTimeout(std::chrono::milliseconds(300));
    test::ForkedChild stopped([this](test::ChildChannel& channel) {
        const auto report = [&channel](HWND, const TNotifyRecord& record) { channel.Report(record.Code); };
        (void)Logged("TProfilesForm", "S:form", report);
        RegisterBandWindow(Logged("TBandWindow", "S:1", report), 1);
        channel.Report(1);
        channel.ServeUntilCommand();
    });
    stopped.Read();
    Band("P:2", 2);
    ::kill(stopped.Pid(), SIGSTOP);
    NotifyQuickFormsChanged(0, QuickFormsOp::qfRefreshSite, "one.example", "");
    NotifyQuickFormsChanged(0, QuickFormsOp::qfReloadSiteForms, "two.example", "");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"P:2", "P:2"}));

    ::kill(stopped.Pid(), SIGCONT);
    // One report per notification handled by the resumed child: two notifications times its form
    // and band window.
    for (int handled = 0; handled < 4; ++handled)
        stopped.Read();
    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> late(lines.begin() + 2, lines.end());
    // Once resumed, the child handles what it missed in the order it was sent, form before band
    // for each notification.
    EXPECT_EQ(late, (std::vector<std::string>{"S:form 1004 1 one.example", "S:1 1004 1 one.example",
                                              "S:form 1004 2 two.example", "S:1 1004 2 two.example"}));
}

TEST_F(NotifyTest, ABandNameThatIsNoNumberEndsTheDeliveryWithAClearError) {
    Band("P:1", 1);
    auto key = RegKey::Create(RootKey::LocalMachine, "Software\\OvraScribe\\Band");
    // A value name that is not a number, registered as kind 2.
    key->WriteInteger("toolbar", 2);
    try {
        NotifyQuickFormsChanged(0, QuickFormsOp::qfRebuild, "", "");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // The error names the bad entry in quotes.
        EXPECT_NE(std::string(e.what()).find("'toolbar'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Labels(), (std::vector<std::string>{"P:1"})) << "windows of lower kinds were reached first";
}

// The form windows to notify come from the English file's sections; without the file no form is
// reached, but bands still are.
TEST_F(NotifyTest, WithoutTheEnglishFileOnlyTheBandsAreReached) {
    ::unlink((m_root.Path() + "inst/Lang/_English.ini").c_str());
    m_windows.push_back(Logged("TProfilesForm", "P:form"));
    Band("P:1", 1);
    NotifyProfileChanged(0, "Home", "");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"P:1"}));
}

TEST_F(NotifyTest, ABandKeyThatCannotBeCreatedReachesNoBandWindow) {
    m_windows.push_back(Logged("TProfilesForm", "P:form"));
    // With the key read-only, the Band key cannot be created, so delivery reaches no band windows;
    // the form window is still notified.
    RegSetReadOnly(RootKey::LocalMachine, "Software\\OvraScribe", true);
    NotifyProfileChanged(0, "Home", "");
    RegSetReadOnly(RootKey::LocalMachine, "Software\\OvraScribe", false);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"P:form"}));
}

} // namespace
} // namespace ovra
