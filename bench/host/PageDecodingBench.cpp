// Decoding a 1 MB page of labelled fields in the character set a browser would choose, against building the
// page model of the decoded page in the same run. The "ratio" counter is decoding / building. Variants: ASCII
// without a declaration (searched for UTF-8, then taken as windows-1252) and declared UTF-8, whose aim is
// within a hundredth; Cyrillic labels in UTF-8, declared and found, and in a declared windows-1251 (converted
// by iconv), whose aim is within a fifth, most of it the "&#N;" references the system's text makes of them.

#include "bench/common/QuickRun.h"
#include "platform/dom/Window.h"
#include "platform/host/PageDecoding.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

struct PageVariant {
    const char* declaration; // the <meta> in the page's head
    const char* label;       // a field's label in the page's bytes
};

constexpr PageVariant kVariants[] = {
    {"", "Last name"},
    {"<meta charset=utf-8>", "Last name"},
    {"<meta charset=utf-8>", "\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F"},
    {"", "\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F"},
    {"<meta charset=windows-1251>", "\xD4\xE0\xEC\xE8\xEB\xE8\xFF"},
};

std::string Page(const PageVariant& variant) {
    std::string html = std::string("<html><head>") + variant.declaration + "<title>Bench</title></head><body><form>";
    const std::size_t size = ovra::bench::QuickRun() ? 16 * 1024 : 1024 * 1024;
    for (int i = 0; html.size() < size; ++i)
        html += "<p><label>" + std::string(variant.label) + " " + std::to_string(i) + "</label> <input name=f" +
                std::to_string(i) + "></p>";
    return html + "</form></body></html>";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_DecodePage(benchmark::State& state) {
    const std::string bytes = Page(kVariants[state.range(0)]);
    double decoding = 0, building = 0;
    for (auto _ : state) {
        std::string page = bytes; // the load hands its buffer over; the copy is not the decoder's
        auto start = std::chrono::steady_clock::now();
        const std::string text = ovra::DecodePage(std::move(page), {}, ovra::PageKind::Markup);
        const double seconds = Seconds(start);
        decoding += seconds;
        state.SetIterationTime(seconds);
        start = std::chrono::steady_clock::now();
        auto window = ovra::Window::CreateTop();
        window->Load(text, "http://bench.example/");
        window.reset();
        building += Seconds(start);
    }
    state.counters["ratio"] = decoding / building;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodePage)->ArgName("variant")->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
