// Recording 1,000 typed entries, one after the other, into a profile whose forms file holds 10,000 forms
// over 500 sites, against writing that forms file once per entry (serialising it and replacing it
// atomically, as any change to it must). Each record reads the site and the form under both files' locks,
// writes the field and rewrites the forms file; the parsed files are kept between records, so the ratio
// should stay near 1.
//
// Each record also compares the window's view of the profile with the profile's stamp before it writes (one
// registry read under the locks it holds). CheckProfileView times that read alone: a record costs 1 + its
// ratio to RecordEntry times what it cost without the check (the bar: no more than 1.1).

#include "bench/common/QuickFormsInstall.h"
#include "bench/common/QuickRun.h"
#include "bench/common/RatioReport.h"
#include "core/ProfileStamp.h"
#include "engine/FormRecording.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ovra;

const int kEntries = bench::QuickRun() ? 20 : 1000;

void WriteFormsFileOncePerEntry(benchmark::State& state) {
    (void)bench::QuickFormsInstall::Get();
    MemIniFile forms(FormsFileName("Home"));
    int entry = 0;
    for (auto _ : state) {
        const int f = (entry * 7) % bench::kQuickForms;
        forms.WriteString(bench::QuickFormKey(f), "typed" + std::to_string(entry++) + ".value", "text");
        forms.UpdateFile();
    }
}
BENCHMARK(WriteFormsFileOncePerEntry)->Iterations(kEntries)->Unit(benchmark::kMillisecond);

void RecordEntry(benchmark::State& state) {
    (void)bench::QuickFormsInstall::Get();
    ForgetParsedQuickForms(); // the first record parses the files, as in a fresh browser process
    int entry = 0;
    for (auto _ : state) {
        const int f = (entry * 7) % bench::kQuickForms;
        const RecordedForm form{bench::QuickFormSite(f), bench::QuickFormKey(f), "", ""};
        RecordFieldValue(CurrentProfileView("Home"), form, {"typed" + std::to_string(entry++), "text", "text"}, {});
    }
}
BENCHMARK(RecordEntry)->Iterations(kEntries)->Unit(benchmark::kMillisecond);

void CheckProfileView(benchmark::State& state) {
    (void)bench::QuickFormsInstall::Get();
    const ProfileView view = CurrentProfileView("Home");
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileViewIsCurrent(view));
}
BENCHMARK(CheckProfileView)->Iterations(kEntries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(argc, argv,
                                      {{"RecordEntry/iterations:1000", "WriteFormsFileOncePerEntry/iterations:1000"},
                                       {"CheckProfileView/iterations:1000", "RecordEntry/iterations:1000"}});
}
