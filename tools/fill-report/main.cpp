// ovra-fill-report [CORPUS_DIR] [-v]: fills every page of a corpus (pages/*.html with expected/*.tsv; the
// development corpus by default) from a profile whose values name their keys and prints, per page and in
// total, how many labelled fields (rows with an expected key) got that key, a fair answer (another key that
// serves the field as well), another key, or stayed empty, with the totals both strict and with fair answers
// accepted. -v lists every row that did not get its expected key, and every field filled where none was
// expected. Fields without a name attribute are counted apart: the page fill never fills them. Fields that
// the page hides from the user are left out of the figures and counted on their own: the page fill never
// fills them either.

#include "platform/text/AnsiText.h"
#include "tools/fill-report/CorpusFill.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace ovra::report;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<ExpectedRow> ReadExpected(const std::filesystem::path& path) {
    std::vector<ExpectedRow> rows;
    std::istringstream lines(ReadAll(path));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        rows.push_back({ovra::PageToAnsi(line.substr(0, tab)), line.substr(tab + 1)});
    }
    return rows;
}

struct Tally {
    int labelled = 0, expected = 0, fair = 0, other = 0, empty = 0, nameless = 0, unexpectedFills = 0, unseen = 0;
    void Add(const Tally& t) {
        labelled += t.labelled;
        unseen += t.unseen;
        nameless += t.nameless;
        expected += t.expected;
        fair += t.fair;
        other += t.other;
        empty += t.empty;
        unexpectedFills += t.unexpectedFills;
    }
};

void Print(const std::string& name, const Tally& t) {
    std::printf("%-36s %5d %5d %5d %5d %5d %8d %7d %6d\n", name.c_str(), t.labelled, t.expected, t.fair, t.other,
                t.empty, t.nameless, t.unexpectedFills, t.unseen);
}

double Percent(int part, int whole) {
    return whole ? 100.0 * part / whole : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path corpus = OVRA_DEFAULT_CORPUS;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-v")
            verbose = true;
        else
            corpus = arg;
    }
    try {
        const std::vector<std::filesystem::path> pages = CorpusPages(corpus);
        const ReportMachine machine;
        std::printf("%-36s %5s %5s %5s %5s %5s %8s %7s %6s\n", "page", "rows", "key", "fair", "other", "empty",
                    "nameless", "no-key", "unseen");
        Tally total;
        for (const auto& page : pages) {
            const std::string name = page.stem().string();
            const auto rows = ReadExpected(corpus / "expected" / (name + ".tsv"));
            Tally tally;
            for (const RowResult& r : FillCorpusPage(ReadAll(page), name, rows)) {
                if (r.row.key == "-") {
                    if (!r.gotKey.empty()) {
                        ++tally.unexpectedFills;
                        if (verbose)
                            std::printf("  %s: %s expected none, got %s\n", name.c_str(), r.row.field.c_str(),
                                        r.gotKey.c_str());
                    }
                    continue;
                }
                if (r.outcome == Outcome::Unseen) {
                    ++tally.unseen;
                    if (verbose)
                        std::printf("  %s: %s expected %s, hidden from the user\n", name.c_str(), r.row.field.c_str(),
                                    r.row.key.c_str());
                    continue;
                }
                ++tally.labelled;
                if (r.outcome == Outcome::Nameless || r.outcome == Outcome::Missing)
                    ++tally.nameless;
                else if (r.outcome == Outcome::Expected)
                    ++tally.expected;
                else if (r.outcome == Outcome::Fair)
                    ++tally.fair;
                else if (r.outcome == Outcome::OtherKey)
                    ++tally.other;
                else
                    ++tally.empty;
                if (verbose && r.outcome != Outcome::Expected && r.outcome != Outcome::Nameless)
                    std::printf("  %s: %s expected %s, got %s%s\n", name.c_str(), r.row.field.c_str(),
                                r.row.key.c_str(), r.gotKey.empty() ? "nothing" : r.gotKey.c_str(),
                                r.outcome == Outcome::Fair ? " (fair)" : "");
            }
            Print(name, tally);
            total.Add(tally);
        }
        Print("total", total);
        const int named = total.labelled - total.nameless;
        const int nothing = total.empty + total.nameless;
        std::printf("rows with an expected key: %d, of which %d are fields without a name (never filled) or "
                    "missing from the page\n",
                    total.labelled, total.nameless);
        std::printf("labelled fields with a name: %d; expected key %.1f%%, other key %.1f%%, empty %.1f%%\n", named,
                    Percent(total.expected, named), Percent(total.fair + total.other, named),
                    Percent(total.empty, named));
        std::printf("strict: expected key %d (%.1f%%), other key %d (%.1f%%), nothing %d (%.1f%%)\n", total.expected,
                    Percent(total.expected, total.labelled), total.fair + total.other,
                    Percent(total.fair + total.other, total.labelled), nothing, Percent(nothing, total.labelled));
        std::printf("with fair answers: expected or fair key %d (%.1f%%), other key %d (%.1f%%), nothing %d (%.1f%%)\n",
                    total.expected + total.fair, Percent(total.expected + total.fair, total.labelled), total.other,
                    Percent(total.other, total.labelled), nothing, Percent(nothing, total.labelled));
        std::printf("fields filled where no key was expected: %d\n", total.unexpectedFills);
        std::printf("rows of fields hidden from the user (never filled, left out above): %d\n", total.unseen);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ovra-fill-report: %s\n", error.what());
        return 1;
    }
}
