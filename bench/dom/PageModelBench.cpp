// Building the page model of a 1 MB page with 2,000 fields and serialising its body, against the HTML
// parser's own parse of the same page in the same run. The "ratio" counter is model / parser; the aim is
// to stay within 3. Whether the fields of a deeply nested page are seen, against building its model; the aim
// is to stay within a tenth. Also what a page of a million elements costs in memory.

#include "bench/common/QuickRun.h"
#include "platform/dom/Document.h"
#include "platform/dom/PageNode.h"
#include "platform/dom/Window.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <chrono>
#include <malloc.h>
#include <string>
#include <sys/resource.h>

namespace {

// A shop-like page: tables of labelled fields in forms, lists, links and text, padded to 1 MB.
const std::string& TestPage() {
    static const std::string page = [] {
        std::string html = "<html><head><title>Bench</title></head><body>";
        for (int i = 0; i < 2000; ++i) {
            if (i % 20 == 0)
                html += "<form action=/submit" + std::to_string(i) + " method=post><table>";
            html +=
                "<tr><td class=label><font color=#333333>Field number " + std::to_string(i) + "&nbsp;:</font></td><td>";
            if (i % 10 == 3)
                html += "<select name=s" + std::to_string(i) +
                        "><option>one</option><option selected>two</option><option>three</option></select>";
            else
                html +=
                    "<input type=text name=f" + std::to_string(i) + " value=\"v" + std::to_string(i) + "\" size=30>";
            html += "</td></tr>";
            if (i % 20 == 19)
                html += "</table></form><p>Some <b>text</b> with <a href=/x>a link</a>.</p>";
        }
        while (html.size() < 1024 * 1024)
            html += "<div class=filler><span>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</span></div>";
        return html + "</body></html>";
    }();
    return page;
}

double GumboParseSeconds() {
    const auto start = std::chrono::steady_clock::now();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, TestPage().data(), TestPage().size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&options, output);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ModelSeconds() {
    const auto start = std::chrono::steady_clock::now();
    auto window = ovra::Window::CreateTop();
    window->Load(TestPage(), "http://bench.example/");
    std::string body = window->GetDocument().Body()->InnerHtml();
    benchmark::DoNotOptimize(body);
    window.reset();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GumboParse(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(GumboParseSeconds());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TestPage().size()));
}
BENCHMARK(BM_GumboParse)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ModelBuildAndSerialise(benchmark::State& state) {
    double model = 0;
    double parser = 0;
    for (auto _ : state) {
        parser += GumboParseSeconds();
        const double seconds = ModelSeconds();
        model += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = model / parser;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TestPage().size()));
}
BENCHMARK(BM_ModelBuildAndSerialise)->UseManualTime()->Unit(benchmark::kMillisecond);

// Whether each field of a page is seen, asked for every field of a page that nests 4,000 fields under 1,000
// styled elements (the answers of the ancestors are kept, so that each field costs its own markup), against
// building that page's model in the same run. The "ratio" counter is asking / building.
void BM_FieldVisibility(benchmark::State& state) {
    std::string html = "<html><body><form>";
    for (int i = 0; i < 1000; ++i)
        html += "<div style=\"margin: 0\">";
    for (int i = 0; i < 4000; ++i)
        html += "<p>Field " + std::to_string(i) + " <input name=f" + std::to_string(i) + " style=\"width: 9em\"></p>";
    html += "</form></body></html>";
    double asking = 0, building = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto window = ovra::Window::CreateTop();
        window->Load(html, "http://bench.example/");
        building += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        int shown = 0;
        for (const ovra::Element* element : window->GetDocument().All())
            if (element->Tag() == "input" && element->IsShown())
                ++shown;
        benchmark::DoNotOptimize(shown);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        asking += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = asking / building;
}
BENCHMARK(BM_FieldVisibility)->UseManualTime()->Unit(benchmark::kMillisecond);

// Memory of pages of a million small elements: the "model" counter is the heap the built model keeps, the
// "peak" counter the most the process held while building it (the parser's tree and the model at once),
// each per byte of the page.
void BM_MillionElementMemory(benchmark::State& state) {
    const std::string element = state.range(0) == 0 ? "<br>" : "<input name=f>";
    std::string html = "<html><body>";
    for (int i = 0, count = ovra::bench::QuickRun() ? 20000 : 1000000; i < count; ++i)
        html += element;
    html += "</body></html>";
    double model = 0, peak = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        rusage usage{};
        auto window = ovra::Window::CreateTop();
        window->Load(html, "http://bench.example/");
        model = static_cast<double>(mallinfo2().uordblks - before);
        getrusage(RUSAGE_SELF, &usage);
        peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
        benchmark::DoNotOptimize(window->GetDocument().All().size());
    }
    state.counters["model"] = model / static_cast<double>(html.size());
    state.counters["peak"] = peak / static_cast<double>(html.size());
}
BENCHMARK(BM_MillionElementMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
