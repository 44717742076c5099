// The library loaded into a Qt program that runs no pump of its own: its load step serves the window
// layer's sends in Qt's event loop and makes the hidden debug window.
#include "core/forms/TDebugForm.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComError.h"
#include "platform/window/Window.h"
#include "platform/window/qt/QtMessagePump.h"
#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <thread>

namespace ovra {
namespace {

constexpr CLSID kToolBand = MakeGuid("{6A9C3AB6-8F7B-40CE-A647-EBA168B8660F}");
constexpr UINT kPing = 0x8001;

TEST(LibraryQtTest, LoadedIntoAQtProgramItServesSendsInQtsLoopAndMakesTheDebugWindowHidden) {
    test::TempRoot root;
    std::filesystem::create_directories(root.Path() + "OvraScribe");
    const std::string library = root.Path() + "OvraScribe/libOvraWebAid.so";
    std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, library);
    const auto registration = test::RunProgram("apps/ovra-regsvr/ovra-regsvr", {library}, root.Path() + "err.txt");
    ASSERT_EQ(registration.exitCode, 0) << registration.err;

    int argc = 1;
    char name[] = "LibraryQtTest";
    char* argv[] = {name};
    QApplication app(argc, argv);
    const HWND wnd = CreateWindow("TQtLoop", "",
                                  [](HWND, UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) * 2; });
    ASSERT_FALSE(QtMessagePump::ActiveOnThisThread());

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kToolBand, IClassFactory::kIid, factory.PutVoid()), S_OK) << TakeErrorInfoText();
    EXPECT_TRUE(QtMessagePump::ActiveOnThisThread());
    ASSERT_TRUE(DebugForm());
    EXPECT_FALSE(DebugForm()->isVisible());

    // A send from another thread is served while Qt's loop runs.
    std::atomic<LRESULT> answer{0};
    std::thread sender([&] { answer = SendMessage(wnd, kPing, 21, 0).result; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (answer)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    sender.join();
    EXPECT_EQ(answer, 42);
    DestroyWindow(wnd);
}

} // namespace
} // namespace ovra
