// Building the page model of every page of the shared corpora (dev, labelled), against a plain parse of the
// same pages by the HTML parser (its own allocator, no error list, the tree freed again), in the same run: each
// page is parsed, then built, and both are timed in the thread's processor time, so that load from elsewhere
// falls on both alike. The "ratio" counter is model / parser, summed over the corpus; the aim is to stay within 1.15.
// Large generated pages (a million <br>, 4,000 fields under 1,000 levels) are measured the same way, to show that what
// helps real pages costs the large ones nothing. A corpus that is not there skips its row, naming the folder.

#include "bench/common/QuickRun.h"
#include "platform/dom/Document.h"
#include "platform/dom/Window.h"
#include "platform/text/AnsiText.h"
#include "tests/fixtures/CorpusPages.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

namespace {

// The thread's processor time: other programs on the machine delay a step without adding to it.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The pages as their files hold them, in a fixed order; a quick run takes the first few.
std::vector<std::string> CorpusFiles(const std::string& corpus) {
    std::vector<std::filesystem::path> paths = ovra::test::CorpusPageFiles(corpus);
    if (ovra::bench::QuickRun() && paths.size() > 5)
        paths.resize(5);
    std::vector<std::string> pages;
    for (const std::filesystem::path& path : paths)
        pages.push_back(ovra::test::PageFileBytes(path));
    return pages;
}

double ParseSeconds(const std::string& page) {
    const double start = ThreadSeconds();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&options, output);
    return ThreadSeconds() - start;
}

// As the headless run loads a page: its bytes into a top window, the model freed with the window.
double BuildSeconds(const std::string& page) {
    const double start = ThreadSeconds();
    auto window = ovra::Window::CreateTop();
    window->Load(page, "http://bench.example/");
    benchmark::DoNotOptimize(window->GetDocument().All().size());
    window.reset();
    return ThreadSeconds() - start;
}

// Pages as their bytes come (UTF-8); the model reads each as the browser hands it over, in Windows-1252.
void MeasurePages(benchmark::State& state, const std::vector<std::string>& pages) {
    std::vector<std::string> texts;
    std::size_t bytes = 0;
    for (const std::string& page : pages) {
        texts.push_back(ovra::PageToAnsi(page));
        bytes += page.size();
    }
    double model = 0, parser = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            parser += ParseSeconds(pages[i]);
            seconds += BuildSeconds(texts[i]);
        }
        model += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = model / parser;
    state.counters["pages"] = static_cast<double>(pages.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_CorpusModel(benchmark::State& state, const std::string& corpus) {
    const std::filesystem::path folder = ovra::test::SharedCorpus(corpus);
    if (const std::string missing = ovra::test::MissingCorpus(folder); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    MeasurePages(state, CorpusFiles(corpus));
}
BENCHMARK_CAPTURE(BM_CorpusModel, dev, std::string("dev"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorpusModel, labelled, std::string("labelled"))->UseManualTime()->Unit(benchmark::kMillisecond);

std::string MillionBr() {
    std::string html = "<html><body>";
    for (int i = 0, count = ovra::bench::QuickRun() ? 20000 : 1000000; i < count; ++i)
        html += "<br>";
    return html + "</body></html>";
}

std::string DeepFields() {
    const int fields = ovra::bench::QuickRun() ? 100 : 4000;
    std::string html = "<form action=/deep method=post>";
    for (int i = 0; i < 1000; ++i)
        html += "<div>";
    for (int i = 0; i < fields; ++i)
        html += "<label>Field " + std::to_string(i) + "</label><input name=f" + std::to_string(i) + ">\n";
    for (int i = 0; i < 1000; ++i)
        html += "</div>";
    return html + "</form>";
}

void BM_GeneratedModel(benchmark::State& state, std::string (*make)()) {
    MeasurePages(state, {make()});
}
BENCHMARK_CAPTURE(BM_GeneratedModel, million_br, &MillionBr)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratedModel, deep_fields, &DeepFields)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
