// Look-ups in a MemIniFile stay as fast in a forms file of 10,000 sections as in one of 10: compare the
// times of the two sizes in one run (their ratio should stay near 1).

#include "platform/ini/IniFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

ovra::MemIniFile MakeForms(int sections) {
    std::string text;
    for (int i = 0; i < sections; ++i)
        text += "[http://site" + std::to_string(i) + ".example/form|/post]\r\nname=Name\r\nmail=Mail\r\n";
    return ovra::MemIniFile::FromText("forms.ini", text);
}

void BM_ReadString(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const auto ini = MakeForms(sections);
    // Mixed case, as the system looks names up.
    const std::string last = "HTTP://SITE" + std::to_string(sections - 1) + ".EXAMPLE/FORM|/POST";
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadString(last, "MAIL", ""));
}
BENCHMARK(BM_ReadString)->Arg(10)->Arg(10000);

void BM_WriteString(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    auto ini = MakeForms(sections);
    const std::string middle = "http://site" + std::to_string(sections / 2) + ".example/form|/post";
    for (auto _ : state)
        ini.WriteString(middle, "name", "Other");
}
BENCHMARK(BM_WriteString)->Arg(10)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
