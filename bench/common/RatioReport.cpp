/*
 * Extends the console reporter: as the table prints, each run's time is recorded by benchmark
 * name, and once the table ends, the recorded times of each named pair are divided.
 * RunSpecifiedBenchmarks drives both callbacks through the reporter handed to it.
 */
#include "bench/common/RatioReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace ovra::bench {
namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(const std::vector<RatioPair>& pairs) : m_pairs(pairs) {}

    // Only plain iterations that did not fail are kept, in seconds; aggregate rows such as mean or
    // median are skipped, and a later run of the same name overwrites an earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nRatios (time of candidate / time of baseline, same run; below 1 means the candidate is faster):\n");
        for (const RatioPair& pair : m_pairs) {
            const auto candidate = m_seconds.find(pair.candidate);
            const auto baseline = m_seconds.find(pair.baseline);
            // A pair with a name that was filtered out, failed or mistyped prints "not run"
            // instead of dividing.
            if (candidate == m_seconds.end() || baseline == m_seconds.end()) {
                std::printf("  %s / %s: not run\n", pair.candidate.c_str(), pair.baseline.c_str());
                continue;
            }
            // For example, 0.8 ms against 1.0 ms prints 0.800.
            std::printf("  %s / %s = %.3f\n", pair.candidate.c_str(), pair.baseline.c_str(),
                        candidate->second / baseline->second);
        }
    }

private:
    std::vector<RatioPair> m_pairs;
    std::map<std::string, double> m_seconds;
};

} // namespace

int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace ovra::bench
