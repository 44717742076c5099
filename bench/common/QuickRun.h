#pragma once
// Whether a benchmark program runs once for a moment: the tests run every benchmark so (OVRA_BENCH_QUICK is
// set), to show that it runs to its end. A program then takes its small sizes; no figure of such a run counts.

#include <cstdlib>

namespace ovra::bench {

[[nodiscard]] inline bool QuickRun() {
    return std::getenv("OVRA_BENCH_QUICK") != nullptr;
}

} // namespace ovra::bench
