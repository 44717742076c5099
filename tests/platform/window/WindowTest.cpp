// Windows and sends inside one process: the table, direct and cross-thread sends, serving while waiting,
// copy-data copies, the product check, the named mutex and the request frames.

#include "platform/window/Window.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/NamedMutex.h"
#include "platform/window/WireFormat.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ovra {
namespace {

constexpr UINT kPing = 0x8001;

class WindowTest : public ::testing::Test {
protected:
    // Destroys every window Make created and clears the product flag, so no window or setting
    // outlives the test.
    ~WindowTest() override {
        for (const HWND wnd : m_windows)
            DestroyWindow(wnd);
        SetProductProcess(false);
    }
    // A null proc is replaced by one that answers 0, and the handle is kept for the destructor.
    HWND Make(std::string_view className, WindowProc proc = nullptr, std::string_view caption = "", HWND parent = 0) {
        if (!proc)
            proc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
        const HWND wnd = CreateWindow(className, caption, std::move(proc), parent);
        m_windows.push_back(wnd);
        return wnd;
    }
    // Windows make their run folder under this root's path, as the run-folder test checks.
    test::TempRoot m_root;
    std::vector<HWND> m_windows;
};

// A thread that owns one window and pumps until told to stop.
class WindowThread {
public:
    // The constructor blocks on the future until the thread has created its window. This also
    // keeps made, captured by reference, alive for as long as the thread uses it.
    WindowThread(std::string className, WindowProc proc) {
        std::promise<HWND> made;
        auto handle = made.get_future();
        m_thread = std::thread([&made, className, proc, this] {
            made.set_value(CreateWindow(className, "", proc));
            // Sends to the window are served only while this thread waits in WaitForSends; m_stop
            // is checked between waits of up to 20 ms.
            while (!m_stop)
                WaitForSends(std::chrono::milliseconds(20));
        });
        m_wnd = handle.get();
    }
    ~WindowThread() {
        // The stop flag must be set before join, or join would wait on a loop that never ends.
        m_stop = true;
        m_thread.join();
    }
    [[nodiscard]] HWND Wnd() const { return m_wnd; }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    HWND m_wnd = 0;
};

TEST_F(WindowTest, TableFindsTopLevelWindowsByClassAndCaptionUntilDestroyed) {
    const HWND first = Make("TProfilesForm", nullptr, "Profiles");
    const HWND second = Make("TProfilesForm", nullptr, "Other");
    const HWND child = Make("TChildForm", nullptr, "", first);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsWindow(first));
    // Lookup ignores case in the class name and, with two matches, returns the one created first;
    // passing a caption narrows it to the other.
    EXPECT_EQ(FindWindow("tprofilesform"), first) << "class names match without case; the first created wins";
    EXPECT_EQ(FindWindow("TProfilesForm", "Other"), second);
    EXPECT_EQ(FindWindow("TChildForm"), 0u) << "child windows are not top-level";
    EXPECT_EQ(GetClassName(child), "TChildForm");
    EXPECT_TRUE(SetWindowText(second, "Renamed"));
    EXPECT_EQ(GetWindowText(second), "Renamed");

    EXPECT_TRUE(DestroyWindow(first));
    // A second destroy of the same handle fails, and sends to it report NoWindow.
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(FindWindow("TProfilesForm"), second);
    EXPECT_FALSE(IsWindow(0));
    EXPECT_EQ(SendMessage(first, kPing, 0, 0).status, SendStatus::NoWindow);
}

TEST_F(WindowTest, DamagedTableRowsAreNoWindows) {
    const HWND good = Make("TGood");
    // Rows of the window table live under this registry key, with value names written as handle
    // numbers. The damaged values written below must read as no window, and a value whose name is
    // not a handle must not change what FindWindow returns.
    auto table = RegKey::Create(RootKey::LocalMachine, "System\\Windows");
    table->WriteString("70000", "not|a|row");
    table->WriteInteger("70004", 5);
    table->WriteString("junk", "1|2|3|4|1|0|TGood|");
    EXPECT_FALSE(IsWindow(70000));
    EXPECT_EQ(SendMessage(70004, kPing, 0, 0).status, SendStatus::NoWindow);
    EXPECT_EQ(FindWindow("TGood"), good);
}

TEST_F(WindowTest, BadClassNamesAreRefused) {
    // An empty name, one containing '|' and one containing a line break each throw WindowError.
    for (const char* name : {"", "A|B", "A\nB"})
        EXPECT_THROW((void)CreateWindow(name, "", nullptr), WindowError) << name;
}

TEST_F(WindowTest, RunFolderIsPrivateAndAnOpenOneIsRefused) {
    const HWND wnd = Make("TPrivate");
    struct stat st {};
    ASSERT_EQ(::stat((m_root.Path() + "run").c_str(), &st), 0);
    // Only the owner may read, write or enter the run folder (mode 0700).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    DestroyWindow(wnd);

    test::TempRoot open;
    // A run folder made beforehand with mode 0755 under the new root makes CreateWindow throw
    // rather than use it.
    std::filesystem::create_directories(open.Path() + "run");
    ::chmod((open.Path() + "run").c_str(), 0755);
    EXPECT_THROW((void)CreateWindow("TOpen", "", nullptr), WindowError);
}

TEST_F(WindowTest, RootWhoseParentsDoNotExistYetIsCreated) {
    // OVRA_ROOT points the root at a path whose parents do not exist yet. It is set back
    // afterwards so the fixture's root applies again.
    const std::string nested = m_root.Path() + "home/.local/share/ovrascribe/";
    ::setenv("OVRA_ROOT", nested.c_str(), 1);
    const HWND wnd = Make("TFresh");
    EXPECT_TRUE(std::filesystem::is_directory(nested + "run"));
    DestroyWindow(wnd);
    ::setenv("OVRA_ROOT", m_root.Path().c_str(), 1);
}

TEST_F(WindowTest, SameThreadSendCallsTheHandlerWithAPrivateCopyOfTheData) {
    const char bytes[] = "abc";
    std::string seen;
    const void* seenAt = nullptr;
    const HWND wnd = Make("TReceiver", [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg != WM_COPYDATA)
            return static_cast<LRESULT>(wParam) * 2;
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        seen.assign(static_cast<const char*>(data->lpData), data->cbData);
        seenAt = data->lpData;
        return static_cast<LRESULT>(data->dwData);
    });
    EXPECT_EQ(SendMessage(wnd, kPing, 21, 0).result, 42);
    // dwData 1003 comes back as the result, and the handler sees the three bytes at an address
    // other than the sender's buffer.
    COPYDATASTRUCT data{1003, 3, bytes};
    const SendResult result = SendMessage(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_TRUE(result.Delivered());
    EXPECT_EQ(result.result, 1003);
    EXPECT_EQ(seen, "abc");
    EXPECT_NE(seenAt, static_cast<const void*>(bytes));
}

TEST_F(WindowTest, HandlerExceptionsDoNotLeaveTheWindowProcedure) {
    const HWND wnd = Make("TThrower", [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("x"); });
    // The handler's exception is caught: the send still counts as delivered, and the result is 0.
    const SendResult result = SendMessage(wnd, kPing, 0, 0);
    EXPECT_TRUE(result.Delivered());
    EXPECT_EQ(result.result, 0);
}

TEST_F(WindowTest, CrossThreadSendRunsOnTheOwningThread) {
    std::thread::id ranOn;
    WindowThread owner("TWorker", [&](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
        ranOn = std::this_thread::get_id();
        return static_cast<LRESULT>(wParam) + 1;
    });
    const SendResult result = SendMessage(owner.Wnd(), kPing, 41, 0);
    EXPECT_EQ(result.result, 42);
    // 41 + 1 = 42 is computed on the window's own thread, not the sender's.
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST_F(WindowTest, AThreadWaitingInASendServesItsOwnWindows) {
    // main's window A <- worker's window B: B's handler sends back to A while main waits for B.
    std::thread::id aRanOn;
    const HWND a = Make("TMainWindow", [&](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
        aRanOn = std::this_thread::get_id();
        return static_cast<LRESULT>(wParam) * 10;
    });
    WindowThread b("TWorker", [a](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
        return SendMessage(a, kPing, wParam, 0).result + 1;
    });
    // Trace: main sends 4 to B, and B sends 4 to A. A runs on main while main waits and answers
    // 40; B adds 1, giving 41.
    EXPECT_EQ(SendMessage(b.Wnd(), kPing, 4, 0).result, 41);
    EXPECT_EQ(aRanOn, std::this_thread::get_id());
}

TEST_F(WindowTest, AnEndedThreadTakesItsWindowsWithIt) {
    HWND wnd = 0;
    // The window belongs to a thread that ends right after creating it, so the window ends with
    // it.
    std::thread([&] {
        wnd = CreateWindow("TShortLived", "", [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    }).join();
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0).status, SendStatus::NoWindow);
}

TEST_F(WindowTest, ProductOnlySendsNeedAProductProcess) {
    const HWND wnd = Make("TSecret", [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
    // The send is refused while this process is not marked as a product process; the fixture's
    // destructor clears the mark again.
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0, SendFlags::ProductOnly).status, SendStatus::Refused);
    SetProductProcess(true);
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0, SendFlags::ProductOnly).result, 7);
}

TEST_F(WindowTest, ForegroundRequestReachesTheWindowAsActivation) {
    WPARAM activated = 0;
    const HWND wnd = Make("TFront", [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_ACTIVATE)
            activated = wParam;
        return 0;
    });
    EXPECT_TRUE(SetForegroundWindow(wnd));
    EXPECT_EQ(activated, WA_ACTIVE);
    // wnd + 1 names no window, so the request gives false.
    EXPECT_FALSE(SetForegroundWindow(wnd + 1));
}

TEST_F(WindowTest, ASubclassedWindowRunsTheNewProcedureWhichPassesOnToTheOldOne) {
    std::vector<std::string> calls;
    const HWND wnd = Make("TSubclassed", [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        calls.push_back("old " + std::to_string(msg));
        return 1;
    });
    // previous is captured by reference and filled only when SetWindowProc returns. The new
    // procedure reads it only during later sends.
    WindowProc previous = SetWindowProc(wnd, [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        calls.push_back("new " + std::to_string(msg));
        return msg == kPing ? 2 : CallWindowProc(previous, h, msg, w, l) + 10;
    });
    ASSERT_TRUE(previous);
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0).result, 2);
    // The new procedure passes WM_COMMAND on to the old one, which answers 1, and adds 10, giving
    // 11; kPing never reaches the old procedure.
    EXPECT_EQ(SendMessage(wnd, WM_COMMAND, MAKEWPARAM(120, 0), 0).result, 11);
    EXPECT_EQ(calls, (std::vector<std::string>{"new " + std::to_string(kPing), "new " + std::to_string(WM_COMMAND),
                                               "old " + std::to_string(WM_COMMAND)}));

    // Putting the old procedure back ends the subclass; another thread cannot subclass the window.
    (void)SetWindowProc(wnd, previous);
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0).result, 1);
    // Subclassing from a thread other than the owner fails and leaves the old procedure answering
    // 1.
    std::thread([wnd] {
        EXPECT_FALSE(SetWindowProc(wnd, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 3; }));
    }).join();
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0).result, 1);
}

TEST_F(WindowTest, ASettingChangeTextReachesTheHandlerAsItsOwnCopyAcrossThreadsToo) {
    const std::string text = "Software\\Microsoft\\Internet Explorer";
    std::atomic<const char*> seen{nullptr};
    std::string copy;
    const auto proc = [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
        if (msg != WM_SETTINGCHANGE)
            return 0;
        seen = reinterpret_cast<const char*>(lParam);
        copy = lParam ? reinterpret_cast<const char*>(lParam) : "(none)";
        return 1;
    };
    EXPECT_EQ(SendMessage(Make("TSettings", proc), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(text.c_str())).result,
              1);
    EXPECT_EQ(copy, text);
    // The handler sees the text's characters at its own address, not at the sender's string.
    EXPECT_NE(seen.load(), text.c_str());

    WindowThread other("TSettingsThread", proc);
    // A null lParam reaches the handler on the other thread still as null.
    EXPECT_TRUE(SendMessage(other.Wnd(), WM_SETTINGCHANGE, 0, 0).Delivered());
    EXPECT_EQ(copy, "(none)");
}

TEST_F(WindowTest, ChildWindowsBelongToTheirParentAreSeenOnlyWithItAndGoWithIt) {
    std::vector<std::string> shown;
    const HWND frame = Make("TFrame");
    const HWND area = Make("TArea", nullptr, "", frame);
    const HWND bar = Make(
        "TBar",
        [&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            if (msg == WM_SHOWWINDOW)
                shown.push_back(w ? "shown" : "hidden");
            return 0;
        },
        "", area);
    EXPECT_EQ(GetParent(bar), area);
    EXPECT_EQ(GetChildWindows(frame), std::vector<HWND>{area});
    EXPECT_EQ(FindWindow("TBar"), 0u); // a child is reached through its parent, never as a top-level window

    // Visible only while it and every parent are shown; each change of its own state is sent to it once.
    EXPECT_FALSE(ShowWindow(bar, SW_SHOW));
    // ShowWindow reports the window's earlier state. The first SW_SHOW gave false; this repeat
    // gives true and sends no second WM_SHOWWINDOW.
    EXPECT_TRUE(ShowWindow(bar, SW_SHOW));
    // bar's own state is shown, but frame and area are still hidden.
    EXPECT_FALSE(IsWindowVisible(bar));
    ShowWindow(frame, SW_SHOW);
    ShowWindow(area, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(bar));
    ShowWindow(area, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(bar));
    ShowWindow(bar, SW_HIDE);
    // Hiding area changed bar's visibility but not its own state, so bar heard only its own two
    // changes.
    EXPECT_EQ(shown, (std::vector<std::string>{"shown", "hidden"}));

    // Destroying the frame destroys area and, through it, bar.
    EXPECT_TRUE(DestroyWindow(frame));
    EXPECT_FALSE(IsWindow(area));
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(ShowWindow(bar, SW_SHOW));
}

TEST_F(WindowTest, NamedMutexIsOwnedByItsFirstCreatorOnly) {
    {
        NamedMutex first("OvraProfilesMutex");
        NamedMutex second("OvraProfilesMutex");
        // Of two live mutexes with the same name, only the first reports the name as new.
        EXPECT_FALSE(first.AlreadyExists());
        EXPECT_TRUE(second.AlreadyExists());
    }
    NamedMutex again("OvraProfilesMutex");
    EXPECT_FALSE(again.AlreadyExists()) << "the name is free once its owner is gone";

    // A name with "../" stays inside the run folder: '.' and '/' are percent-encoded, giving the
    // file checked below.
    NamedMutex hostile("../../escape");
    EXPECT_FALSE(hostile.AlreadyExists());
    EXPECT_FALSE(std::filesystem::exists(m_root.Path() + "escape"));
    EXPECT_TRUE(std::filesystem::exists(m_root.Path() + "run/mutex-%2E%2E%2F%2E%2E%2Fescape"));
}

TEST(WireFormatTest, FramesArriveWholeOrNotAtAllAndBadSizesAreRefused) {
    detail::WireRequest request;
    request.target = 0x10010;
    request.msg = WM_COPYDATA;
    request.copyData = true;
    request.productOnly = true;
    request.dataNumber = 1003;
    // Nine bytes with a zero inside, so the data must survive past an embedded NUL.
    request.data = std::string("pass\0word", 9);
    const std::string frame = detail::EncodeRequest(request);

    std::string buffer = frame.substr(0, frame.size() - 1);
    // A frame short of its last byte yields nothing and is not a failure.
    EXPECT_FALSE(detail::TakeRequest(buffer).has_value());
    buffer += frame.back();
    buffer += "x";
    const auto taken = detail::TakeRequest(buffer);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->target, request.target);
    EXPECT_TRUE(taken->productOnly && taken->copyData);
    EXPECT_EQ(taken->dataNumber, 1003u);
    EXPECT_EQ(taken->data, request.data);
    // Exactly one whole frame is taken, and the trailing byte is left for the next call.
    EXPECT_EQ(buffer, "x");

    for (const uint32_t size : {0u, 3u, 0xFFFFFFFFu}) {
        // The four bytes of size, in host byte order, are read as a frame length; 0, 3 and the
        // largest 32-bit value each throw WindowError.
        std::string bad(reinterpret_cast<const char*>(&size), 4);
        EXPECT_THROW((void)detail::TakeRequest(bad), WindowError) << size;
    }
}

} // namespace
} // namespace ovra
