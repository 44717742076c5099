// The window layer inside Qt's event loop: sends from another thread are served while the loop runs, and a
// widget's window comes to the front when asked.

#include "platform/window/qt/QtMessagePump.h"
#include "platform/window/Window.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>

namespace ovra {
namespace {

constexpr UINT kPing = 0x8001;

// Runs Qt's event loop until `done` holds, or five seconds pass.
void RunLoopUntil(const std::atomic<bool>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtMessagePumpTest, QtsEventLoopServesSendsAndBringsWidgetsToTheFront) {
    int argc = 1;
    char name[] = "QtMessagePumpTest";
    char* argv[] = {name};
    QApplication app(argc, argv);
    test::TempRoot root;
    QtMessagePump pump;

    auto widget = std::make_unique<QWidget>();
    std::thread::id handledOn;
    const HWND wnd =
        CreateWidgetWindow(widget.get(), "TProfilesForm", [&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            handledOn = std::this_thread::get_id();
            return msg == kPing ? static_cast<LRESULT>(w) * 2 : 0;
        });

    std::atomic<bool> done{false};
    SendResult ping{}, front{};
    std::thread sender([&] {
        ping = SendMessage(FindWindow("TProfilesForm"), kPing, 21, 0);
        front = SendMessage(wnd, WM_ACTIVATE, WA_ACTIVE, 0);
        done = true;
    });
    RunLoopUntil(done);
    sender.join();

    EXPECT_EQ(ping.result, 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_TRUE(front.Delivered());
    EXPECT_TRUE(widget->isVisible());

    widget.reset();
    EXPECT_FALSE(IsWindow(wnd)) << "the window goes with its widget";
}

} // namespace
} // namespace ovra
