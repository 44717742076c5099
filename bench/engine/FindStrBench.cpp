// FindStr over 1,000 form-field labels with the rules built into the library. The baseline lower-cases the same
// labels and scans each once for word delimiters: the least that any label matching must do. FindStr finds all
// the rules' phrases in one pass and should stay within 5 times the baseline.

#include "bench/common/RatioReport.h"
#include "core/WordDelimiters.h"
#include "engine/TFindList.h"
#include "platform/text/AnsiText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// One form field as a page gives it: the text a user sees and the field's name, which is empty for
// about two fields in three.
struct Field {
    std::string label;
    std::string name;
};

// Labels as sign-up, checkout and contact forms write them: a lead-in, the field words, a trailer.
std::vector<Field> Fields() {
    const char* const leads[] = {"",   "Your ",   "Please enter your ", "Billing ", "Shipping ", "Contact ",
                                 "* ", "Confirm "};
    const std::pair<const char*, const char*> words[] = {{"First name", "fname"},
                                                         {"Last name", "lname"},
                                                         {"E-mail address", "email"},
                                                         {"City", "city"},
                                                         {"ZIP / Postal code", "zip"},
                                                         {"Phone number", "phone"},
                                                         {"Company", "company"},
                                                         {"Street address", "address1"},
                                                         {"Password", "pass"},
                                                         {"User name", "login"},
                                                         {"Date of birth", "dob"},
                                                         {"Card number", "ccnum"},
                                                         {"Expiry date", "exp"},
                                                         {"Country", "country"},
                                                         {"State / Province", "state"},
                                                         {"Mobile", "mobile"},
                                                         {"Title", "title"},
                                                         {"Job title", "position"},
                                                         {"Fax", "fax"},
                                                         {"Middle initial", "mi"}};
    const char* const trailers[] = {"", ":", " *", " (required)", ":*", " (optional)"};
    // A fixed seed makes every call return the same 1,000 fields, so both benchmarks scan
    // identical labels.
    std::mt19937 rng(1001);
    std::vector<Field> fields;
    for (int i = 0; i < 1000; ++i) {
        const auto& word = words[rng() % std::size(words)];
        // Each label joins one lead-in, one of the 20 field words and one trailer, for example
        // "Billing E-mail address (required)"; its name is the word's short name ("email") only
        // when rng() % 3 is 0, and empty otherwise.
        fields.push_back(
            {std::string(leads[rng() % std::size(leads)]) + word.first + trailers[rng() % std::size(trailers)],
             rng() % 3 == 0 ? std::string(word.second) : std::string()});
    }
    return fields;
}

void FindStrOverLabels(benchmark::State& state) {
    const std::vector<Field> fields = Fields();
    // The rules list is taken before the timed loop, so only the FindStr calls are timed.
    const ovra::TFindList& list = ovra::FindList();
    // One key string serves every call and is passed to DoNotOptimize after each, so the compiler
    // cannot drop the calls as unused.
    std::string key;
    for (auto _ : state)
        for (const Field& field : fields) {
            list.FindStr(field.label, field.name, key);
            benchmark::DoNotOptimize(key.data());
        }
    // Items count labels, so the rate is per label: 50 iterations report 50,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fields.size()));
}

void LowerAndScanLabels(benchmark::State& state) {
    const std::vector<Field> fields = Fields();
    for (auto _ : state)
        for (const Field& field : fields) {
            // A space is added at each end before lower-casing, so the baseline pays for the copy
            // and case fold as well as the scan; "City:" becomes " city: ".
            const std::string text = ovra::AnsiLowerCase(" " + field.label + " ");
            // The delimiter count is kept from the optimiser so that the scan itself stays in the
            // timed code.
            benchmark::DoNotOptimize(std::count_if(text.begin(), text.end(), ovra::IsWordDelimiter));
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fields.size()));
}

BENCHMARK(FindStrOverLabels);
BENCHMARK(LowerAndScanLabels);

} // namespace

int main(int argc, char** argv) {
    // FindStrOverLabels is reported as a ratio to LowerAndScanLabels, its baseline.
    return ovra::bench::RunWithRatios(argc, argv, {{"FindStrOverLabels", "LowerAndScanLabels"}});
}
