// Recording 1,000 typed entries, one after the other, into a profile whose forms file holds 10,000 forms
// over 500 sites, against writing that forms file once per entry (serialising it and replacing it
// atomically, as any change to it must). Each record reads the site and the form under both files' locks,
// writes the field and rewrites the forms file; the parsed files are kept between records, so the ratio
// should stay near 1.

#include "bench/common/RatioReport.h"
#include "engine/FormRecording.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"
#include "tests/core/ProfileTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ovra;

constexpr int kForms = 10000;
constexpr int kSites = 500;
constexpr int kEntries = 1000;

std::string SiteKey(int f) {
    return "site" + std::to_string(f % kSites) + ".example";
}

std::string FormKey(int f) {
    return "http://" + SiteKey(f) + "/p" + std::to_string(f) + "|/go";
}

// The installation with profile "Home" loaded and its two files written once; removed at exit.
struct BenchInstall {
    test::ProfileInstall install;

    BenchInstall() {
        install.WriteProfile("Home", {{"Personal", "UserID", "ann"}});
        install.Register({"Home"});
        (void)install.Profile().LoadProfile("Home");
        MemIniFile sites(SitesFileName("Home"));
        MemIniFile forms(FormsFileName("Home"));
        for (int s = 0; s < kSites; ++s) {
            const std::string site = "site" + std::to_string(s) + ".example";
            sites.WriteString(site, kTitleKey, site);
            sites.WriteString(site, kIconKey, site + ".ico");
            sites.WriteString(site, kCountKey, "0");
            sites.WriteString(site, kDisabledKey, "0");
        }
        for (int f = 0; f < kForms; ++f) {
            const std::string key = FormKey(f);
            sites.WriteString(SiteKey(f), "f" + std::to_string(f / kSites + 1), key);
            forms.WriteString(key, kTitleKey, "Form " + std::to_string(f));
            forms.WriteString(key, kUrlKey, "http://" + SiteKey(f) + "/p" + std::to_string(f) + "?x=1");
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

BenchInstall& Install() {
    static BenchInstall install;
    return install;
}

void WriteFormsFileOncePerEntry(benchmark::State& state) {
    (void)Install();
    MemIniFile forms(FormsFileName("Home"));
    int entry = 0;
    for (auto _ : state) {
        const int f = (entry * 7) % kForms;
        forms.WriteString(FormKey(f), "typed" + std::to_string(entry++) + ".value", "text");
        forms.UpdateFile();
    }
}
BENCHMARK(WriteFormsFileOncePerEntry)->Iterations(kEntries)->Unit(benchmark::kMillisecond);

void RecordEntry(benchmark::State& state) {
    (void)Install();
    ForgetParsedQuickForms(); // the first record parses the files, as in a fresh browser process
    int entry = 0;
    for (auto _ : state) {
        const int f = (entry * 7) % kForms;
        const RecordedForm form{SiteKey(f), FormKey(f), "", ""};
        RecordFieldValue("Home", form, {"typed" + std::to_string(entry++), "text", "text"}, {});
    }
}
BENCHMARK(RecordEntry)->Iterations(kEntries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(argc, argv, {{"RecordEntry/iterations:1000", "WriteFormsFileOncePerEntry/iterations:1000"}});
}
