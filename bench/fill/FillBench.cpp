// FillPage on generated pages of 250 to 2,000 fields: each doubling of the fields should cost at most
// 2.3 times the time, and the 2,000-field fill at most 1.25 times building that page's model. Deep pages
// (4,000 and 40,000 fields under 1,000 nested elements) should fill within twice building their model, so
// that nesting costs the fill nothing per level. Recording 1,000 stored entries into a forms file that holds
// 10,000 forms, against reading that file once. The three hostile pages below should fill within 3 times
// building their model. bench/pages/deep_page.py writes the deep page to a file, for timing the programs.

#include "bench/common/LongNamesPage.h"
#include "bench/common/QuickRun.h"
#include "bench/common/RatioReport.h"
#include "engine/FillPage.h"
#include "engine/QuickFormsStore.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "tests/engine/FillFixture.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace ovra;

const test::ProfileRows kProfile = {{"FirstName", "Ann"},
                                    {"LastName", "Lee"},
                                    {"Email", "ann@lee.example"},
                                    {"City", "Bath"},
                                    {"HomePhone", std::string("44\x07") + "555"},
                                    {"CardExpiresMonth", "4"},
                                    {"Country", "France"}};

const char* const kLabels[] = {"First name", "Last name",    "E-mail address", "Town / City",    "Phone",
                               "Country",    "Expiry month", "Company",        "Street address", "Post code"};

// A checkout-like page: a table of labelled rows, every tenth field a 12-entry list, every 25th a hidden
// field, and some help text and links between the rows.
std::string GeneratedPage(int fields) {
    std::string html = "<form action=/checkout method=post><table>";
    for (int i = 0; i < fields; ++i) {
        const std::string name = "field" + std::to_string(i);
        html += "<tr><td><label for=" + name + ">" + kLabels[i % std::size(kLabels)] +
                "</label> (<a href=/help>help</a>):</td><td>";
        if (i % 25 == 24) {
            html += "<input type=hidden name=" + name + " value=x>";
        } else if (i % 10 == 9) {
            html += "<select name=\"" + name + "\">";
            for (int m = 1; m <= 12; ++m)
                html += "<option value=" + std::to_string(m) + ">Month " + std::to_string(m) + "</option>";
            html += "</select>";
        } else {
            html += "<input type=text name=\"" + name + "\" size=20>";
        }
        html += "</td></tr>\n";
    }
    return html + "</table><input type=submit value=Go></form>";
}

// The fill of one page's model, again and again, its changes taken after each as the host takes them; and
// building that model, as the fill's baseline.
void FillLoop(benchmark::State& state, const std::string& html) {
    PageDriver page;
    page.Load(html, "ftp://example.org/checkout");
    const ComPtr<IHTMLDocument2> doc = DocumentObject(page.GetDocument());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FillPage(doc.Get(), FillMode::Fill, ""));
        // The host takes the page's changes after each fill; left in the page they would pile up over the
        // runs and make each later fill pay for growing the log of all earlier ones.
        benchmark::DoNotOptimize(page.GetDocument().TakeChanges().size());
    }
}

void BuildLoop(benchmark::State& state, const std::string& html) {
    for (auto _ : state) {
        PageDriver page;
        page.Load(html, "ftp://example.org/checkout");
        benchmark::DoNotOptimize(page.GetDocument().All().size());
    }
}

void FillGeneratedPage(benchmark::State& state) {
    FillLoop(state, GeneratedPage(static_cast<int>(state.range(0))));
}
BENCHMARK(FillGeneratedPage)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BuildPageModel(benchmark::State& state) {
    BuildLoop(state, GeneratedPage(static_cast<int>(state.range(0))));
}
BENCHMARK(BuildPageModel)->Arg(2000)->Unit(benchmark::kMillisecond);

// A form whose fields stand under `depth` nested elements, each field after its label.
std::string DeepPage(int fields, int depth) {
    std::string html = "<form action=/deep method=post>";
    for (int i = 0; i < depth; ++i)
        html += "<div>";
    for (int i = 0; i < fields; ++i)
        html += std::string("<label>") + kLabels[i % std::size(kLabels)] + "</label><input name=f" + std::to_string(i) +
                ">\n";
    for (int i = 0; i < depth; ++i)
        html += "</div>";
    return html + "</form>";
}

const std::string& DeepPageOf(const benchmark::State& state) {
    static std::map<std::pair<int64_t, int64_t>, std::string> pages;
    const auto shape = std::make_pair(state.range(0), state.range(1));
    auto page = pages.find(shape);
    if (page == pages.end())
        page = pages.emplace(shape, DeepPage(static_cast<int>(shape.first), static_cast<int>(shape.second))).first;
    return page->second;
}

// Fields, nesting depth: the same fields flat show what depth adds.
void FillDeepPage(benchmark::State& state) {
    FillLoop(state, DeepPageOf(state));
}
BENCHMARK(FillDeepPage)->Args({4000, 1000})->Args({40000, 1000})->Args({40000, 0})->Unit(benchmark::kMillisecond);

void BuildDeepPageModel(benchmark::State& state) {
    BuildLoop(state, DeepPageOf(state));
}
BENCHMARK(BuildDeepPageModel)->Args({4000, 1000})->Args({40000, 1000})->Unit(benchmark::kMillisecond);

// Pages a hostile site can serve. Prefixes: about 420 KB of fields whose names are prefixes of each other and
// hold "name=" themselves ("ab", "abname=ab", "abname=abname=ab", ...), so that every "name=" inside a
// name spells a long stretch of the longer names. Unfound: about 500 KB, 8,000 labelled fields, every second one with a
// name that the page text spells otherwise ("&" is written "&amp;"), so that the label after it has no found field in
// front. Long names: 1,000 fields whose names of 4,000 characters differ from their start (bench/common), which the
// name index must hold at about what the names cost.
std::string PrefixNamesPage() {
    std::string html = "<form action=/go><table>";
    std::string name = "ab";
    for (int i = 0; html.size() < 420000; ++i, name += "name=ab")
        html += "<tr><td>Field " + std::to_string(i) + "</td><td><input name=\"" + name + "\"></td></tr>";
    return html + "</table></form>";
}

std::string UnfoundNamesPage() {
    std::string html = "<form action=/go><table>";
    for (int i = 0; i < 8000; ++i) {
        const std::string name = i % 2 ? "u" + std::to_string(i) + "&amp;x" : "f" + std::to_string(i);
        html += "<tr><td>Contact detail " + std::to_string(i) + "</td><td><input name=\"" + name + "\"></td></tr>";
    }
    return html + "</table></form>";
}

const std::string& HostilePage(int which) {
    static const std::string pages[] = {PrefixNamesPage(), UnfoundNamesPage(),
                                        bench::QuickRun() ? bench::LongNamesPage(50, 400)
                                                          : bench::LongNamesPage(1000, 4000)};
    return pages[which];
}

void FillHostilePage(benchmark::State& state) {
    FillLoop(state, HostilePage(static_cast<int>(state.range(0))));
}
BENCHMARK(FillHostilePage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BuildHostilePageModel(benchmark::State& state) {
    BuildLoop(state, HostilePage(static_cast<int>(state.range(0))));
}
BENCHMARK(BuildHostilePageModel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A forms file of 10,000 recorded forms, three fields each.
const std::string& LargeFormsFile() {
    static const std::string file = [] {
        MemIniFile forms(FormsFileName(test::ProfileMachine::kProfile) + ".large");
        for (int f = 0; f < 10000; ++f) {
            const std::string section =
                "ftp://site" + std::to_string(f % 500) + ".example/p" + std::to_string(f) + "|/go";
            forms.WriteString(section, kTitleKey, "Form " + std::to_string(f));
            forms.WriteString(section, kUrlKey, "ftp://site.example/p" + std::to_string(f) + "?x=1");
            forms.WriteString(section, kCountKey, "3");
            for (const char* field : {"email", "name", "zip"}) {
                forms.WriteString(section, std::string(field) + ".type", "text");
                forms.WriteString(section, std::string(field) + ".value", "value of " + std::string(field));
            }
        }
        forms.UpdateFile();
        return forms.FileName();
    }();
    return file;
}

// Recording as the page events do: one record per field, written through to the file at once.
void RecordEntries(benchmark::State& state) {
    const std::string& source = LargeFormsFile();
    const std::string target = source + ".record";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i) {
            MemIniFile forms(target);
            RecordFieldEntry(forms, "ftp://site7.example/p" + std::to_string(i * 10) + "|/go",
                             "field" + std::to_string(i), "text", "typed " + std::to_string(i));
            forms.UpdateFile();
        }
    }
}
BENCHMARK(RecordEntries)->Arg(bench::QuickRun() ? 10 : 1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadFormsFileOnce(benchmark::State& state) {
    const std::string& source = LargeFormsFile();
    for (auto _ : state) {
        MemIniFile forms(source);
        benchmark::DoNotOptimize(forms.ReadSections().size());
    }
}
BENCHMARK(ReadFormsFileOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The machine is main's: it lets go of the window's profile while the thread's window context still
    // exists (a static would outlive that context).
    const test::ProfileMachine machine(kProfile);
    return ovra::bench::RunWithRatios(argc, argv,
                                      {{"FillGeneratedPage/500", "FillGeneratedPage/250"},
                                       {"FillGeneratedPage/1000", "FillGeneratedPage/500"},
                                       {"FillGeneratedPage/2000", "FillGeneratedPage/1000"},
                                       {"FillGeneratedPage/2000", "BuildPageModel/2000"},
                                       {"FillDeepPage/4000/1000", "BuildDeepPageModel/4000/1000"},
                                       {"FillDeepPage/40000/1000", "BuildDeepPageModel/40000/1000"},
                                       {"FillDeepPage/40000/1000", "FillDeepPage/40000/0"},
                                       {"FillHostilePage/0", "BuildHostilePageModel/0"},
                                       {"FillHostilePage/1", "BuildHostilePageModel/1"},
                                       {"FillHostilePage/2", "BuildHostilePageModel/2"},
                                       {"RecordEntries/1000/iterations:1", "ReadFormsFileOnce"}});
}
