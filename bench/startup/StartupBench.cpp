// The headless run of the main job on the example page (the add-on registered, the demo profile filled in,
// the fields printed), on the HTML parser, as a whole process from its start to its exit. Baseline: a process
// that only reads the same page and parses it with gumbo. What the run adds beyond the parse is its start (the
// dynamic loader mapping the program's and the add-on's libraries) and the add-on's own work. Each process's
// peak memory is shown beside its time.

#include "bench/common/BenchMachine.h"
#include "bench/common/RatioReport.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using ovra::bench::BenchMachineRoot;

struct Finished {
    int exitCode = -1;
    long maxRssKb = 0;
};

// Runs a program with its output thrown away and waits for it.
Finished Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        throw std::runtime_error("cannot wait for " + args[0]);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

// A machine root with the add-on installed and registered and the demo profile current, as the main job
// leaves it.
class DemoMachine {
public:
    DemoMachine() {
        const std::string folder = m_root.Path() + "OvraScribe/";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(OVRA_WEBAID_LIBRARY, folder + "libOvraWebAid.so");
        std::filesystem::copy(LANGUAGE_FILES, folder + "Lang", std::filesystem::copy_options::recursive);
        if (Run({OVRA_REGSVR, folder + "libOvraWebAid.so"}).exitCode != 0 || Run({OVRA_DEMO_PROFILE}).exitCode != 0)
            throw std::runtime_error("cannot install the add-on and the demo profile in " + m_root.Path());
    }

private:
    BenchMachineRoot m_root;
};

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    static DemoMachine machine;
    long maxRssKb = 0;
    for (auto _ : state) {
        const Finished run = Run(args);
        if (run.exitCode != 0) {
            state.SkipWithError(("exit code " + std::to_string(run.exitCode) + " of " + args[0]).c_str());
            return;
        }
        maxRssKb = std::max(maxRssKb, run.maxRssKb);
    }
    state.counters["peak_MB"] = static_cast<double>(maxRssKb) / 1024.0;
}

void BM_GumboParseProcess(benchmark::State& state) {
    Measure(state, {GUMBO_PARSE_PAGE, EXAMPLE_PAGE});
}
BENCHMARK(BM_GumboParseProcess)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HeadlessParserRun(benchmark::State& state) {
    Measure(state, {OVRA_BROWSER, "--headless", EXAMPLE_PAGE, "--profile", "Demo", "--fill", "--dump"});
}
BENCHMARK(BM_HeadlessParserRun)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(
        argc, argv,
        {{"BM_HeadlessParserRun/min_time:2.000/real_time", "BM_GumboParseProcess/min_time:2.000/real_time"}});
}
