// Cross-process SendMessage against a bare Unix-socket round trip of the same run, and a notification
// broadcast to 50 Band windows of another process.

#include "bench/common/QuickRun.h"
#include "core/Notify.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "platform/window/Window.h"
#include "tests/fixtures/ForkedChild.h"
#include "tests/fixtures/TempRoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/socket.h>

namespace ovra {
namespace {

constexpr UINT kPing = 0x8001;
const int kBaselineRounds = bench::QuickRun() ? 200 : 20000;

using Clock = std::chrono::steady_clock;

// Microseconds per round trip of a 40-byte request and a 16-byte reply between two processes over a
// connected Unix socket, the floor under any message between processes.
double BareSocketRoundTripMicros() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 0;
    // The echo child answers each full 40-byte request with 16 bytes and stops on any shorter
    // read, such as end of file once the parent closes pair[0].
    test::ForkedChild echo([&](test::ChildChannel&) {
        ::close(pair[0]);
        char request[40], reply[16] = {};
        while (::read(pair[1], request, sizeof request) == sizeof request)
            (void)!::write(pair[1], reply, sizeof reply);
    });
    ::close(pair[1]);
    char request[40] = {}, reply[16];
    // Times all rounds at once and divides by their count: 20,000 rounds taking 200 ms give 10 µs
    // per round trip.
    const auto start = Clock::now();
    for (int i = 0; i < kBaselineRounds; ++i) {
        (void)!::write(pair[0], request, sizeof request);
        (void)!::read(pair[0], reply, sizeof reply);
    }
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBaselineRounds;
    ::close(pair[0]);
    return micros;
}

void BM_SendMessageAcrossProcesses(benchmark::State& state) {
    test::TempRoot root;
    // The child's window answers any message with its wParam plus one, reports the window's handle
    // to the parent, then serves until told to stop.
    test::ForkedChild child([](test::ChildChannel& channel) {
        channel.Report(CreateWindow(
            "TBench", "", [](HWND, UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) + 1; }));
        channel.ServeUntilCommand();
    });
    const HWND wnd = child.Read();
    (void)SendMessage(wnd, kPing, 0, 0); // connect once, as a window's thread does
    // Measured after the first connect and in the same run, so that both sides share the machine's
    // state.
    const double bare = BareSocketRoundTripMicros();
    // The rounds are counted here because the clock spans the whole loop, not single iterations.
    int64_t rounds = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SendMessage(wnd, kPing, 1, 0));
        ++rounds;
    }
    const double send = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
    state.counters["send_us"] = send;
    state.counters["bare_socket_us"] = bare;
    state.counters["ratio_to_bare"] = send / bare;
}
BENCHMARK(BM_SendMessageAcrossProcesses)->MinTime(bench::QuickRun() ? 0.001 : 1.0)->UseRealTime();

void BM_NotifyFiftyBandWindows(benchmark::State& state) {
    test::TempRoot root;
    RegWriteString("DllPath", root.Path(), kSectionCommon);
    RunCoreStartup();
    test::ForkedChild child([](test::ChildChannel& channel) {
        SetProductProcess(true);
        // The second argument cycles 1, 2, 3 over the 50 windows: 17 get 1, 17 get 2, 16 get 3.
        for (int i = 0; i < 50; ++i)
            RegisterBandWindow(CreateWindow("TBandWindow", "", [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; }),
                               1 + i % 3);
        channel.Report(1);
        channel.ServeUntilCommand();
    });
    // Blocks until the child has registered all 50 windows, so none are missed by the timed
    // broadcasts.
    child.Read();
    for (auto _ : state)
        NotifyQuickFormsChanged(0, QuickFormsOp::qfRefreshSite, "example.com", "");
    // A rate of 50 windows per iteration, inverted, gives the time per window: a broadcast of 1 ms
    // is 20 µs per window.
    state.counters["per_window_us"] =
        benchmark::Counter(50, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NotifyFiftyBandWindows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace ovra

BENCHMARK_MAIN();
