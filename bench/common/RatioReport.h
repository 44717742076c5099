#pragma once
// Runs the registered benchmarks and, after the usual table, prints for each pair how the candidate's time
// compares with its baseline's, both measured in this run.

#include <string>
#include <vector>

namespace ovra::bench {

struct RatioPair {
    std::string candidate; // benchmark name, as printed in the table
    std::string baseline;
};

// Use as the whole main(): parses the benchmark flags, runs, prints the ratios. Returns the exit code.
int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs);

} // namespace ovra::bench
