// The QuickForms bar on a profile whose forms file holds 10,000 forms over 500 sites: building the tree
// (sites only, as the bar opens), building it with every site's forms read (Expand All), and one command
// (renaming a form, which writes the file and tells every bar), each against reading the forms file once.

#include "bench/common/RatioReport.h"
#include "browser/formsbar/TVBandFormsForm.h"
#include "engine/QuickFormsStore.h"
#include "platform/ui/InputBox.h"
#include "tests/browser/formsbar/FakeBarView.h"
#include "tests/core/ProfileTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ovra;

constexpr int kForms = 10000;
constexpr int kSites = 500;

std::string FormKey(int f) {
    return "http://site" + std::to_string(f % kSites) + ".example/p" + std::to_string(f) + "|/go";
}

// The installation with profile "Home" loaded and its two files written once; removed at exit.
struct BenchInstall {
    test::ProfileInstall install;

    BenchInstall() {
        install.WriteProfile("Home", {{"Personal", "UserID", "ann"}});
        install.Register({"Home"});
        RegWriteString("CurrentProfile", "Home", kSectionCommon);
        (void)install.Profile().LoadProfile("Home");
        MemIniFile sites(SitesFileName("Home"));
        MemIniFile forms(FormsFileName("Home"));
        for (int s = 0; s < kSites; ++s) {
            const std::string site = "site" + std::to_string(s) + ".example";
            sites.WriteString(site, kTitleKey, "Site " + std::to_string(s));
            sites.WriteString(site, kIconKey, "");
            sites.WriteString(site, kCountKey, std::to_string(s % 7));
            sites.WriteString(site, kDisabledKey, "0");
        }
        for (int f = 0; f < kForms; ++f) {
            const std::string key = FormKey(f);
            sites.WriteString("site" + std::to_string(f % kSites) + ".example", "f" + std::to_string(f / kSites + 1),
                              key);
            forms.WriteString(key, kTitleKey, "Form " + std::to_string(f));
            forms.WriteString(key, kUrlKey, "http://site.example/p" + std::to_string(f) + "?x=1");
            forms.WriteString(key, kCountKey, std::to_string(f % 5));
            for (const char* field : {"email", "name", "zip"}) {
                forms.WriteString(key, std::string(field) + ".type", "text");
                forms.WriteString(key, std::string(field) + ".value", "value of " + std::string(field));
            }
        }
        sites.UpdateFile();
        forms.UpdateFile();
    }
};

void Install() {
    static BenchInstall install;
}

void ReadFormsFileOnce(benchmark::State& state) {
    Install();
    for (auto _ : state) {
        MemIniFile forms(FormsFileName("Home"));
        benchmark::DoNotOptimize(forms.ReadSections().size());
    }
}
BENCHMARK(ReadFormsFileOnce)->Unit(benchmark::kMillisecond);

void BuildTree(benchmark::State& state) {
    Install();
    test::FakeBarView view;
    TVBandFormsForm form(view);
    for (auto _ : state) {
        form.BuildTree();
        benchmark::DoNotOptimize(form.Tree().Roots().size());
    }
}
BENCHMARK(BuildTree)->Unit(benchmark::kMillisecond);

void BuildTreeAndExpandAll(benchmark::State& state) {
    Install();
    test::FakeBarView view;
    TVBandFormsForm form(view);
    for (auto _ : state) {
        form.BuildTree();
        form.actExpandExecute();
    }
}
BENCHMARK(BuildTreeAndExpandAll)->Unit(benchmark::kMillisecond);

void RenameForm(benchmark::State& state) {
    Install();
    test::FakeBarView view;
    TVBandFormsForm form(view);
    form.BuildTree();
    form.Tree().Expand(form.FindNodeByKey("site7.example", true));
    FakeInputBoxes inputs;
    int round = 0;
    for (auto _ : state) {
        form.Tree().Select(form.FindNodeByKey(FormKey(7), false));
        inputs.Answer("Renamed " + std::to_string(++round));
        form.actRenameExecute();
    }
}
BENCHMARK(RenameForm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(argc, argv,
                                      {{"BuildTree", "ReadFormsFileOnce"},
                                       {"BuildTreeAndExpandAll", "ReadFormsFileOnce"},
                                       {"RenameForm", "ReadFormsFileOnce"}});
}
