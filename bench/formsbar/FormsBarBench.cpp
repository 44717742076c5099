// The QuickForms bar on a profile whose forms file holds 10,000 forms over 500 sites: building the tree
// (sites only, as the bar opens), building it with every site's forms read (Expand All), and one command
// (renaming a form, which writes the file and tells every bar), each against reading the forms file once.

#include "bench/common/QuickFormsInstall.h"
#include "bench/common/RatioReport.h"
#include "browser/formsbar/TVBandFormsForm.h"
#include "engine/QuickFormsStore.h"
#include "platform/ui/InputBox.h"
#include "tests/browser/formsbar/FakeBarView.h"
#include "tests/core/ProfileTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ovra;

constexpr int kForms = bench::kQuickForms;

std::string FormKey(int f) {
    return bench::QuickFormKey(f);
}

void Install() {
    (void)bench::QuickFormsInstall::Get();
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
