// The corpus report: every page of a corpus is filled and judged. On the two shared corpora the rules must
// keep the share of labelled rows that get their key, and stay under the share that gets a wrong one and the
// number of fields filled where none was expected. The bounds sit a few rows from today's figures, so that
// a change to the fill or the label cutting that moves some rows (a phone split that leaves a third box
// empty moves eight on the development corpus) does not fail, and a rules change that loses ground does.
// A small corpus of our own shows how the report judges a row.

#include "tests/apps/RunProgram.h"
#include "tests/fixtures/SharedCorpus.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace ovra {
namespace {

struct Share {
    int rows = 0;
    double percent = 0;
};

struct Figures {
    Share strictExpected, strictOther, fairExpected, fairOther, nothing;
    int unexpectedFills = -1;
};

std::string RunReport(const std::filesystem::path& corpus, test::TempRoot& root) {
    const auto run = test::RunProgram("tools/fill-report/ovra-fill-report", {corpus.string()}, root.Path() + "e.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

Figures ReadFigures(const std::string& out) {
    Figures f;
    const auto strict = out.find("strict: ");
    const auto fair = out.find("with fair answers: ");
    const auto fills = out.find("fields filled where no key was expected: ");
    EXPECT_NE(strict, std::string::npos) << out;
    EXPECT_NE(fair, std::string::npos) << out;
    EXPECT_NE(fills, std::string::npos) << out;
    if (strict == std::string::npos || fair == std::string::npos || fills == std::string::npos)
        return f;
    EXPECT_EQ(std::sscanf(out.c_str() + strict,
                          "strict: expected key %d (%lf%%), other key %d (%lf%%), nothing %d (%lf%%)",
                          &f.strictExpected.rows, &f.strictExpected.percent, &f.strictOther.rows,
                          &f.strictOther.percent, &f.nothing.rows, &f.nothing.percent),
              6)
        << out;
    EXPECT_EQ(std::sscanf(out.c_str() + fair,
                          "with fair answers: expected or fair key %d (%lf%%), other key %d (%lf%%)",
                          &f.fairExpected.rows, &f.fairExpected.percent, &f.fairOther.rows, &f.fairOther.percent),
              4)
        << out;
    EXPECT_EQ(std::sscanf(out.c_str() + fills, "fields filled where no key was expected: %d", &f.unexpectedFills), 1)
        << out;
    return f;
}

// Today: dev 72.3% expected, 1.1% other, 88 filled where no key was expected; labelled 72.7% expected,
// 5.4% other strict and 3.3% with fair answers, 48 filled where no key was expected. Rows of fields that the
// page hides from the user are not among these figures (94 on dev, 61 on labelled).
struct Bounds {
    const char* corpus;
    const char* aPage; // a page the per-page table must list
    int minRows;
    double minExpected; // strict, share of all rows with a key
    double maxOther;    // fair answers not counted as wrong
    int maxUnexpectedFills;
};

const Bounds kBounds[] = {
    {"dev", "018_checkout_ae.com", 420, 71.0, 1.8, 110},
    {"labelled", "www.zalando.de-0", 1000, 72.0, 3.7, 60},
};

TEST(FillReportTest, TheSharedCorporaKeepTheirFigures) {
    int found = 0;
    std::string missing;
    for (const Bounds& b : kBounds) {
        const std::filesystem::path corpus = test::SharedCorpus(b.corpus);
        if (const std::string why = test::MissingCorpus(corpus); !why.empty()) {
            missing += why + "\n";
            continue;
        }
        ++found;
        test::TempRoot root;
        const std::string out = RunReport(corpus, root);
        EXPECT_NE(out.find(b.aPage), std::string::npos) << b.corpus;
        const Figures f = ReadFigures(out);
        const int rows = f.strictExpected.rows + f.strictOther.rows + f.nothing.rows;
        EXPECT_GT(rows, b.minRows) << b.corpus;
        EXPECT_GE(f.strictExpected.percent, b.minExpected) << b.corpus << "\n" << out;
        EXPECT_LE(f.fairOther.percent, b.maxOther) << b.corpus << "\n" << out;
        EXPECT_LE(f.unexpectedFills, b.maxUnexpectedFills) << b.corpus << "\n" << out;
        // A fair answer moves a row from "other" to "expected or fair", never anywhere else.
        EXPECT_EQ(f.fairExpected.rows - f.strictExpected.rows, f.strictOther.rows - f.fairOther.rows) << b.corpus;
    }
    if (found == 0)
        GTEST_SKIP() << missing;
}

// One page, four labelled rows: the expected key, a fair answer (a mobile number for a phone), another key,
// and nothing; a field filled where none was expected; and a labelled field the page hides, which stays out of
// the figures.
TEST(FillReportTest, RowsAreJudgedStrictlyAndWithFairAnswers) {
    test::TempRoot root;
    root.WriteFile("corpus/pages/page.html", "<form>"
                                             "E-mail: <input name=mail> "
                                             "Mobile phone: <input name=mobile> "
                                             "Company: <input name=org> "
                                             "<input name=blank> "
                                             "City: <input name=town>"
                                             "<p style='display:none'>Last name: <input name=away></p>"
                                             "</form>");
    root.WriteFile("corpus/expected/page.tsv", "mail\tEmail\nmobile\tHomePhone\norg\tFullName\nblank\tLastName\n"
                                               "town\t-\naway\tLastName\n");
    const std::string out = RunReport(root.Path() + "corpus", root);
    const Figures f = ReadFigures(out);
    EXPECT_EQ(f.strictExpected.rows, 1) << out;
    EXPECT_EQ(f.strictOther.rows, 2) << out;
    EXPECT_EQ(f.fairExpected.rows, 2) << out;
    EXPECT_EQ(f.fairOther.rows, 1) << out;
    EXPECT_EQ(f.nothing.rows, 1) << out;
    EXPECT_DOUBLE_EQ(f.strictExpected.percent, 25.0) << out;
    EXPECT_EQ(f.unexpectedFills, 1) << out;
    EXPECT_NE(out.find("rows of fields hidden from the user (never filled, left out above): 1\n"), std::string::npos)
        << out;
}

// A name that the page repeats beyond the labelled rows (a search form and the labelled form both call a field
// "input_1") is judged on the field of the form that holds the rows' names, not on the first one of that name.
TEST(FillReportTest, ARepeatedNameIsJudgedInTheFormTheRowsBelongTo) {
    test::TempRoot root;
    root.WriteFile("corpus/pages/page.html",
                   "<form>Your message: <textarea name=input_1></textarea> Search: <input name=q></form>"
                   "<form>Phone: <input name=input_1> E-mail: <input name=input_2></form>");
    root.WriteFile("corpus/expected/page.tsv", "input_1\tHomePhone\ninput_2\tEmail\n");
    const std::string out = RunReport(root.Path() + "corpus", root);
    const Figures f = ReadFigures(out);
    EXPECT_EQ(f.strictExpected.rows, 2) << out;
    EXPECT_EQ(f.strictOther.rows, 0) << out;
}

// Both corpus tools name the folder they looked for when a corpus is not there.
TEST(FillReportTest, AMissingCorpusIsNamed) {
    test::TempRoot root;
    const std::string corpus = root.Path() + "nowhere";
    for (const char* program : {"tools/fill-report/ovra-fill-report", "tools/engine-agreement/ovra-engine-agreement"}) {
        const auto run = test::RunProgram(program, {corpus}, root.Path() + "e.txt");
        EXPECT_EQ(run.exitCode, 1) << program;
        EXPECT_NE(run.err.find("no corpus at " + corpus + ": there is no folder " + corpus + "/pages"),
                  std::string::npos)
            << program << ": " << run.err;
    }
}

} // namespace
} // namespace ovra
