// A 1 MB page with 2,000 fields served from 127.0.0.1, in the real engine offscreen. Baseline: Qt
// WebEngine's own load of the page (load start to load finished, no mirror). Candidates, in the same run:
// a mirrored load (load start to the page model ready) and pushing a fill of all 2,000 fields back to the
// page (the model's changes applied in the page). The aims: a mirrored load within 1.3 times the baseline,
// the push within 0.1 times. The memory a mirrored window adds is printed at the end.

#include "bench/common/QuickRun.h"
#include "bench/common/RatioReport.h"
#include "platform/dom/Document.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/qt/LivePage.h"
#include "tests/platform/host/LocalHttpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ovra;
using namespace std::chrono_literals;

// The page of the page-model benchmark: tables of labelled fields in forms, lists, links, padded to 1 MB (a
// quick run: 100 fields, not padded).
std::string TestPage() {
    const bool quick = bench::QuickRun();
    std::string html = "<html><head><title>Bench</title></head><body>";
    for (int i = 0; i < (quick ? 100 : 2000); ++i) {
        if (i % 20 == 0)
            html += "<form action=/submit" + std::to_string(i) + " method=post><table>";
        html += "<tr><td class=label><font color=#333333>Field number " + std::to_string(i) + "&nbsp;:</font></td><td>";
        if (i % 10 == 3)
            html += "<select name=s" + std::to_string(i) +
                    "><option>one</option><option selected>two</option><option>three</option></select>";
        else
            html += "<input type=text name=f" + std::to_string(i) + " value=\"v" + std::to_string(i) + "\" size=30>";
        html += "</td></tr>";
        if (i % 20 == 19)
            html += "</table></form><p>Some <b>text</b> with <a href=/x>a link</a>.</p>";
    }
    while (!quick && html.size() < 1024 * 1024)
        html += "<div class=filler><span>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</span></div>";
    return html + "</body></html>";
}

struct Bench {
    test::LocalHttpServer server;
    QWebEngineProfile profile;
    QWebEnginePage plain{&profile}; // the baseline: a page of the engine's own, no mirror
    std::unique_ptr<BrowserHost> host;
    BrowserWindow* window = nullptr;
    std::unique_ptr<LivePage> live;

    Bench() {
        server.Route("/page.html", {.body = TestPage()});
        HostOptions options;
        options.openToolBands = false;
        host = std::make_unique<BrowserHost>(options);
        window = &host->OpenWindow();
        live = std::make_unique<LivePage>(*window, profile);
    }
    ~Bench() {
        live.reset();
        host.reset();
    }
};

// Let go before the application ends, as the engine's pages and profiles must be.
std::unique_ptr<Bench> g_bench;

Bench& TheBench() {
    if (!g_bench)
        g_bench = std::make_unique<Bench>();
    return *g_bench;
}

void Wait(const std::function<bool()>& done) {
    while (!done()) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

const int kLoads = bench::QuickRun() ? 1 : 8;

// Both pages load the page again over the one they show, as a browser window does.
double QtLoadSeconds() {
    QWebEnginePage& page = TheBench().plain;
    QElapsedTimer clock;
    bool finished = false;
    const auto started = QObject::connect(&page, &QWebEnginePage::loadStarted, [&] { clock.start(); });
    const auto ended = QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool) { finished = true; });
    page.load(QUrl(QString::fromStdString(TheBench().server.Url("/page.html"))));
    Wait([&] { return finished; });
    QObject::disconnect(started);
    QObject::disconnect(ended);
    return clock.nsecsElapsed() / 1e9;
}

double MirroredLoadSeconds() {
    Bench& bench = TheBench();
    QElapsedTimer clock;
    bool ready = false;
    const auto started = QObject::connect(&bench.live->Page(), &QWebEnginePage::loadStarted, [&] { clock.start(); });
    const auto changed = QObject::connect(bench.live.get(), &LivePage::PageChanged, [&] { ready = true; });
    bench.window->Navigate(bench.server.Url("/page.html"));
    Wait([&] { return ready; });
    const double seconds = clock.nsecsElapsed() / 1e9;
    QObject::disconnect(started);
    QObject::disconnect(changed);
    (void)bench.live->WaitSettled(60s);
    return seconds;
}

// The two kinds of load run in turns, after one load of each that warms the engine up, so that a machine that
// slows down or speeds up during the run weighs on both sides alike.
struct LoadTimes {
    std::vector<double> qt, mirrored;
};

const LoadTimes& PairedLoadTimes() {
    static const LoadTimes times = [] {
        (void)QtLoadSeconds();
        (void)MirroredLoadSeconds();
        LoadTimes t;
        for (int i = 0; i < kLoads; ++i) {
            t.qt.push_back(QtLoadSeconds());
            t.mirrored.push_back(MirroredLoadSeconds());
        }
        return t;
    }();
    return times;
}

void ReportLoads(benchmark::State& state, const std::vector<double>& seconds) {
    std::size_t i = 0;
    for (auto _ : state)
        state.SetIterationTime(seconds[i++]);
}

void BM_QtLoad(benchmark::State& state) {
    ReportLoads(state, PairedLoadTimes().qt);
}
BENCHMARK(BM_QtLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kLoads);

void BM_MirroredLoad(benchmark::State& state) {
    ReportLoads(state, PairedLoadTimes().mirrored);
}
BENCHMARK(BM_MirroredLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kLoads);

void BM_PushFill(benchmark::State& state) {
    Bench& bench = TheBench();
    (void)MirroredLoadSeconds();
    int round = 0;
    for (auto _ : state) {
        ++round;
        int fields = 0;
        for (Element* e : bench.window->Page()->GetDocument().All()) {
            if (e->Tag() == "input") {
                e->SetAttribute("value", "filled " + std::to_string(round), ChangeSource::AddOn);
                e->SetStyleColor(StyleColor::Background, "#e0fcde", ChangeSource::AddOn);
                ++fields;
            } else if (e->Tag() == "select") {
                e->SetSelectedIndex(round % 3, ChangeSource::AddOn);
                ++fields;
            }
        }
        QElapsedTimer clock;
        clock.start();
        bench.live->Flush();
        (void)bench.live->WaitSettled(60s);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["fields"] = fields;
    }
    state.counters["skipped"] = bench.live->Mirror().SkippedChanges();
}
BENCHMARK(BM_PushFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kLoads);

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// The resident memory of the engine's processes this one started (at any depth).
long ChildrenResidentKiB() {
    std::map<pid_t, pid_t> parents;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    while (const dirent* entry = ::readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')'); // the name may hold blanks
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent)
            parents[pid] = parent;
    }
    ::closedir(proc);
    long total = 0;
    for (const auto& [pid, parent] : parents) {
        pid_t up = parent;
        while (up > 1 && up != ::getpid())
            up = parents.count(up) ? parents[up] : 0;
        if (up == ::getpid())
            total += ResidentKiB(pid);
    }
    return total;
}

// One more window with the page mirrored: what it adds to this process and to the engine's processes.
void ReportMemoryPerWindow() {
    Bench& bench = TheBench();
    const long before = ResidentKiB(::getpid());
    const long childrenBefore = ChildrenResidentKiB();
    BrowserWindow& window = bench.host->OpenWindow();
    {
        LivePage live(window, bench.profile);
        window.Navigate(bench.server.Url("/page.html"));
        (void)live.WaitSettled(60s);
        std::printf("\nMemory one more window with the page mirrored adds: %ld KiB in this process (page model and "
                    "engine host), %ld KiB in the engine's own processes\n",
                    ResidentKiB(::getpid()) - before, ChildrenResidentKiB() - childrenBefore);
    }
    window.Quit();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWebEngine();
    QApplication app(argc, argv);
    const int code =
        ovra::bench::RunWithRatios(argc, argv,
                                   {{"BM_MirroredLoad/iterations:8/manual_time", "BM_QtLoad/iterations:8/manual_time"},
                                    {"BM_PushFill/iterations:8/manual_time", "BM_QtLoad/iterations:8/manual_time"}});
    ReportMemoryPerWindow();
    g_bench.reset();
    return code;
}
