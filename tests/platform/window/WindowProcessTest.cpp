// Windows and sends between processes (forked children): lookup, copy-data, nested sends both ways, and the
// bad cases: a peer that dies during the call, one that stops reading or answering, a live peer that is slow, a
// crashed process's leftovers, a secret that must not reach a window that is not the product's, and frames
// that carry a number where a pointer belongs.

#include "platform/window/MessageLoop.h"
#include "platform/window/Window.h"
#include "tests/fixtures/ForeignFrames.h"
#include "tests/fixtures/ForkedChild.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <thread>

namespace ovra {
namespace {

constexpr UINT kPing = 0x8001;
constexpr UINT kDie = 0x8002;
constexpr uint32_t kQuit = 0;

// Sums the bytes of copy-data and of a setting-change text; answers wParam + 1 to anything else; ends its
// process on kDie.
LRESULT EchoProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kDie)
        ::_exit(7);
    if (msg == WM_SETTINGCHANGE) {
        const std::string_view text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return std::accumulate(text.begin(), text.end(), static_cast<LRESULT>(0));
    }
    if (msg != WM_COPYDATA)
        return static_cast<LRESULT>(wParam) + 1;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data)
        return -1;
    const auto* bytes = static_cast<const unsigned char*>(data->lpData);
    return std::accumulate(bytes, bytes + data->cbData, static_cast<LRESULT>(data->dwData));
}

// A child that owns one window of `className` and serves it until told to quit.
test::ForkedChild EchoChild(const std::string& className, bool product) {
    return test::ForkedChild([className, product](test::ChildChannel& channel) {
        SetProductProcess(product);
        channel.Report(CreateWindow(className, "caption", EchoProc));
        while (channel.ServeUntilCommand() != kQuit) {
        }
    });
}

class WindowProcessTest : public ::testing::Test {
protected:
    ~WindowProcessTest() override {
        SetSendStallTimeout(std::chrono::milliseconds(5000));
        SetProductProcess(false);
    }
    test::TempRoot m_root;
};

TEST_F(WindowProcessTest, AnotherProcessFindsTheWindowAndSendsToIt) {
    auto child = EchoChild("TEcho", false);
    const HWND wnd = child.Read();
    EXPECT_EQ(FindWindow("TEcho"), wnd);
    EXPECT_TRUE(IsWindow(wnd));
    EXPECT_EQ(GetWindowText(wnd), "caption");
    EXPECT_EQ(SendMessage(wnd, kPing, 41, 0).result, 42);

    std::string big(1 << 20, '\x01');
    COPYDATASTRUCT data{1004, static_cast<uint32_t>(big.size()), big.data()};
    const SendResult result = SendMessage(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_TRUE(result.Delivered()) << SendStatusName(result.status);
    EXPECT_EQ(result.result, 1004 + (1 << 20));
    EXPECT_EQ(SendMessage(wnd + 4, kPing, 0, 0).status, SendStatus::NoWindow);

    // A setting-change text reaches the other process by value; a notification record never leaves this one.
    const std::string setting = "Software\\Microsoft";
    EXPECT_EQ(SendMessage(wnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(setting.c_str())).result,
              std::accumulate(setting.begin(), setting.end(), LRESULT{0}));
    EXPECT_EQ(SendMessage(wnd, WM_SETTINGCHANGE, 0, 0).result, 0);
    NMHDR notice{wnd, 1, 0};
    EXPECT_EQ(SendMessage(wnd, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&notice)).status, SendStatus::Refused);

    child.Command(kQuit);
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(WindowProcessTest, WindowsThatSendToEachOtherWhileHandlingDoNotDeadlock) {
    // Each side answers a ping of n with 1 + the other side's answer to n - 1: the calls nest six deep
    // across both processes, each side serving while it waits in its own send.
    HWND other = 0;
    const HWND mine = CreateWindow("TParentSide", "", [&](HWND, UINT, WPARAM n, LPARAM) -> LRESULT {
        return n == 0 ? 0 : 1 + SendMessage(other, kPing, n - 1, 0).result;
    });
    test::ForkedChild child([](test::ChildChannel& channel) {
        const HWND parent = FindWindow("TParentSide");
        channel.Report(CreateWindow("TChildSide", "", [parent](HWND, UINT, WPARAM n, LPARAM) -> LRESULT {
            return n == 0 ? 0 : 1 + SendMessage(parent, kPing, n - 1, 0).result;
        }));
        channel.ServeUntilCommand();
    });
    other = child.Read();
    EXPECT_EQ(SendMessage(other, kPing, 6, 0).result, 6);
    DestroyWindow(mine);
}

TEST_F(WindowProcessTest, APeerThatDiesDuringTheCallEndsTheSendWithPeerGone) {
    auto child = EchoChild("TDoomed", false);
    const HWND wnd = child.Read();
    EXPECT_EQ(SendMessage(wnd, kDie, 0, 0).status, SendStatus::PeerGone);
    EXPECT_EQ(child.Wait(), 7);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0).status, SendStatus::PeerGone);
}

TEST_F(WindowProcessTest, APeerThatStopsReadingEndsTheSendWithTimedOut) {
    auto child = EchoChild("TFrozen", false);
    const HWND wnd = child.Read();
    SetSendStallTimeout(std::chrono::milliseconds(300));
    ::kill(child.Pid(), SIGSTOP);
    std::string big(16 << 20, 'x'); // far more than a socket buffer holds
    COPYDATASTRUCT data{1, static_cast<uint32_t>(big.size()), big.data()};
    EXPECT_EQ(SendMessage(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)).status, SendStatus::TimedOut);
    ::kill(child.Pid(), SIGCONT);
    EXPECT_EQ(SendMessage(wnd, kPing, 1, 0).result, 2) << "the peer is reachable again once it runs";
}

TEST_F(WindowProcessTest, AStoppedPeerIsGivenUpAndHandlesTheMessagesOnceItRuns) {
    // The window appends each digit it is sent to a number and reports and answers the number so far.
    test::ForkedChild child([](test::ChildChannel& channel) {
        LRESULT digits = 0;
        channel.Report(CreateWindow("TStopped", "", [&](HWND, UINT msg, WPARAM digit, LPARAM) -> LRESULT {
            if (msg != kPing)
                return 0;
            digits = digits * 10 + static_cast<LRESULT>(digit);
            channel.Report(static_cast<uint32_t>(digits));
            return digits;
        }));
        channel.ServeUntilCommand();
    });
    const HWND wnd = child.Read();
    SetSendStallTimeout(std::chrono::milliseconds(300));
    ::kill(child.Pid(), SIGSTOP);
    EXPECT_EQ(SendMessage(wnd, kPing, 1, 0).status, SendStatus::TimedOut);
    EXPECT_EQ(SendMessage(wnd, kPing, 2, 0).status, SendStatus::TimedOut) << "a peer still silent is not waited for";
    ::kill(child.Pid(), SIGCONT);
    EXPECT_EQ(child.Read(), 1u) << "the messages given up are handled once the peer runs, in order";
    // The answer to the first was written before the second was handled: the peer is known to answer again.
    EXPECT_EQ(child.Read(), 12u);
    EXPECT_EQ(SendMessage(wnd, kPing, 3, 0).result, 123);
}

// Serves the calling thread's sends for a while, as a dialog that a handler shows does.
void ServeFor(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until)
        (void)WaitForSends(std::chrono::milliseconds(10));
}

TEST_F(WindowProcessTest, ALivePeerIsWaitedForWhileItsThreadServes) {
    SetSendStallTimeout(std::chrono::milliseconds(500));
    constexpr auto kBusy = std::chrono::milliseconds(2000); // four times the limit
    // Handling the send, the peer asks this process's window, whose handler serves for a while before it
    // answers, then serves for a while itself before it answers: each side waits on a live thread far longer
    // than the limit.
    const HWND mine = CreateWindow("TSlowHere", "", [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        ServeFor(kBusy);
        return 10;
    });
    test::ForkedChild child([&](test::ChildChannel& channel) {
        channel.Report(CreateWindow("TSlowThere", "", [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
            const LRESULT asked = SendMessage(mine, kPing, 0, 0).result;
            ServeFor(kBusy);
            return asked + 1;
        }));
        channel.ServeUntilCommand();
    });
    const SendResult result = SendMessage(child.Read(), kPing, 0, 0);
    EXPECT_TRUE(result.Delivered()) << SendStatusName(result.status);
    EXPECT_EQ(result.result, 11);
    DestroyWindow(mine);
}

TEST_F(WindowProcessTest, ANumberFromAnotherProcessNeverReachesAHandlerAsAPointer) {
    auto child = EchoChild("TTarget", false);
    const HWND wnd = child.Read();
    for (const auto& frame : test::FramesWithANumberForAPointer(kPing)) {
        const SendResult result = test::SendAsAnotherProcess(wnd, frame.request);
        EXPECT_EQ(result.status, SendStatus::Refused) << frame.what << ": " << SendStatusName(result.status);
    }
    // What a send of another process makes still arrives: a null pointer, a number where a number belongs.
    detail::WireRequest request;
    request.msg = WM_COPYDATA;
    EXPECT_EQ(test::SendAsAnotherProcess(wnd, request).result, -1);
    request.msg = WM_SETTINGCHANGE;
    EXPECT_TRUE(test::SendAsAnotherProcess(wnd, request).Delivered());
    request.msg = kPing;
    request.wParam = test::kForeignNumber;
    request.lParam = test::kForeignNumber;
    EXPECT_EQ(test::SendAsAnotherProcess(wnd, request).result, test::kForeignNumber + 1);
    child.Command(kQuit);
    EXPECT_EQ(child.Wait(), 0) << "the peer lived through every frame";
}

TEST_F(WindowProcessTest, ACrashedProcessLeavesNoWindowAndItsSocketIsCleanedUp) {
    auto crashed = EchoChild("TCrashed", false);
    const HWND wnd = crashed.Read();
    const std::string socket = m_root.Path() + "run/" + std::to_string(crashed.Pid()) + ".sock";
    ::kill(crashed.Pid(), SIGKILL);
    crashed.Wait();
    ASSERT_TRUE(std::filesystem::exists(socket)) << "a killed process cannot remove its socket";

    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(FindWindow("TCrashed"), 0u);
    EXPECT_EQ(SendMessage(wnd, kPing, 0, 0).status, SendStatus::PeerGone);

    auto next = EchoChild("TNext", false);
    EXPECT_EQ(SendMessage(next.Read(), kPing, 1, 0).result, 2);
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the next process to listen removes stale sockets";
}

TEST_F(WindowProcessTest, ProductOnlySendsReachOnlyProductWindowsServedByTheirOwnProcess) {
    auto outsider = EchoChild("TOutsider", false);
    auto product = EchoChild("TProduct", true);
    const HWND outsiderWnd = outsider.Read();
    const HWND productWnd = product.Read();
    EXPECT_EQ(SendMessage(outsiderWnd, kPing, 0, 0, SendFlags::ProductOnly).status, SendStatus::Refused);
    EXPECT_EQ(SendMessage(outsiderWnd, kPing, 0, 0).result, 1) << "other messages still reach it";
    EXPECT_EQ(SendMessage(productWnd, kPing, 0, 0, SendFlags::ProductOnly).result, 1);

    // A socket file of the product process now served by the outsider: the peer's credentials give it away.
    const std::string run = m_root.Path() + "run/";
    std::filesystem::rename(run + std::to_string(outsider.Pid()) + ".sock",
                            run + std::to_string(product.Pid()) + ".sock");
    // (From a fresh thread: connections already proved stay with the thread that made them.)
    SendResult spoofed{};
    std::thread([&] { spoofed = SendMessage(productWnd, kPing, 0, 0, SendFlags::ProductOnly); }).join();
    EXPECT_EQ(spoofed.status, SendStatus::Refused);
}

} // namespace
} // namespace ovra
