// Memory of a headless run of ovra-browser (the add-on registered, so that its page sink connects to the page)
// on a page of a million <br>, against building that page's model alone, each in a fresh process of its own.
// Counters per byte of the page: "peak", the process's peak resident memory; "page", what the page adds to
// it (the peak less the same program's peak on a page of one paragraph: the program's own code and start-up
// are not the page's). bench/pages makes the same page for runs by hand. The aim: what the page adds to the
// headless run no more than what it adds to the model build. Also the peak of a headless fill (the demo profile)
// of the long-name page (bench/common/LongNamesPage.h), per byte of that page: the aim, at most 30.

#include "bench/common/BenchMachine.h"
#include "bench/common/LongNamesPage.h"
#include "bench/common/QuickRun.h"
#include "platform/dom/Document.h"
#include "platform/dom/Window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kBuildModel[] = "--build-model";

std::string g_self;                          // this program, run again to build a model alone
std::map<std::string, double> g_pagePerByte; // "model", "headless": what the page adds, per byte of it

const ovra::bench::BenchMachineRoot& Root() {
    static const ovra::bench::BenchMachineRoot root;
    return root;
}

std::string WritePage(const std::string& name, const std::string& html) {
    const std::string path = Root().Path() + name;
    std::ofstream(path, std::ios::binary) << html;
    return path;
}

// The page, written once into the machine root.
const std::string& PageFile() {
    static const std::string file = [] {
        const int elements = ovra::bench::QuickRun() ? 20000 : 1000000;
        std::string html = "<html><body>";
        for (int i = 0; i < elements; ++i)
            html += "<br>";
        return WritePage("million-br.html", html + "</body></html>");
    }();
    return file;
}

const std::string& TinyPageFile() {
    static const std::string file = WritePage("tiny.html", "<html><body><p>x</p></body></html>");
    return file;
}

// Runs a program to its end, its output thrown away; its peak resident memory in bytes. Raises when it fails.
double PeakOfRun(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(errno));
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed on " + args.back());
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// Runs `peakOn` on the page and on the tiny page.
template <class PeakOn> void MeasurePage(benchmark::State& state, const char* program, PeakOn&& peakOn) {
    const double size = static_cast<double>(std::filesystem::file_size(PageFile()));
    for (auto _ : state) {
        const double peak = peakOn(PageFile());
        const double own = peakOn(TinyPageFile());
        state.counters["peak"] = peak / size;
        state.counters["page"] = g_pagePerByte[program] = (peak - own) / size;
    }
}

void BM_ModelBuildPeak(benchmark::State& state) {
    MeasurePage(state, "model", [](const std::string& file) { return PeakOfRun({g_self, kBuildModel, file}); });
}
BENCHMARK(BM_ModelBuildPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

// The add-on registered in the machine root, and the demo profile made there.
void InstallAddOn() {
    static const bool installed = [] {
        const std::string folder = Root().Path() + "OvraScribe/";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, folder + "libOvraWebAid.so",
                                   std::filesystem::copy_options::overwrite_existing);
        (void)PeakOfRun({OVRA_REGSVR, folder + "libOvraWebAid.so"});
        (void)PeakOfRun({OVRA_DEMO_PROFILE});
        return true;
    }();
    benchmark::DoNotOptimize(installed);
}

void BM_HeadlessRunPeak(benchmark::State& state) {
    InstallAddOn();
    MeasurePage(state, "headless", [](const std::string& file) {
        return PeakOfRun({OVRA_BROWSER, "--headless", "file://" + file});
    });
}
BENCHMARK(BM_HeadlessRunPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessFillPeakOfLongNames(benchmark::State& state) {
    InstallAddOn();
    const std::string file =
        WritePage("long-names.html", ovra::bench::QuickRun() ? ovra::bench::LongNamesPage(50, 400)
                                                             : ovra::bench::LongNamesPage(1000, 4000));
    const double size = static_cast<double>(std::filesystem::file_size(file));
    for (auto _ : state)
        state.counters["peak"] =
            PeakOfRun({OVRA_BROWSER, "--headless", "file://" + file, "--profile", "Demo", "--fill"}) / size;
}
BENCHMARK(BM_HeadlessFillPeakOfLongNames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child that builds the page's model and nothing else.
int BuildModel(const std::string& file) {
    std::stringstream html;
    html << std::ifstream(file, std::ios::binary).rdbuf();
    auto window = ovra::Window::CreateTop();
    window->Load(html.str(), "file://" + file);
    return window->GetDocument().All().empty() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kBuildModel)
        return BuildModel(argv[2]);
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_pagePerByte.count("model") && g_pagePerByte.count("headless"))
        std::printf("\nWhat the page adds to the headless run's peak / to the model build's (same run) = %.3f\n",
                    g_pagePerByte["headless"] / g_pagePerByte["model"]);
    return 0;
}
