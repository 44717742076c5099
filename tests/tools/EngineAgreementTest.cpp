// The real browser engine's mirror against the parser's page model: over the development corpus, the fill
// gives at least 99% of the fields the same key in both, and no change pushed to the live pages is lost; over
// the fixture pages of fields that no user sees (hidden, in a template, in a noscript) every field agrees.

#include "tests/apps/RunProgram.h"
#include "tests/fixtures/SharedCorpus.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace ovra {
namespace {

TEST(EngineAgreementTest, TheEngineAndTheParserGiveTheSameKeys) {
    const std::filesystem::path corpus = test::SharedCorpus("dev");
    if (const std::string missing = test::MissingCorpus(corpus); !missing.empty())
        GTEST_SKIP() << missing;
    test::TempRoot root;
    const auto run =
        test::RunProgram("tools/engine-agreement/ovra-engine-agreement", {corpus.string()}, root.Path() + "e.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto line = run.out.find("total:");
    ASSERT_NE(line, std::string::npos) << run.out;
    int fields = 0, same = 0, skipped = -1;
    double percent = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + line,
                          "total: %d fields, %d got the same key from both models (%lf%%); changes skipped by the "
                          "page: %d",
                          &fields, &same, &percent, &skipped),
              4)
        << run.out;
    EXPECT_GT(fields, 800);
    EXPECT_GE(same * 100, fields * 99) << run.out;
    EXPECT_EQ(skipped, 0);
}

TEST(EngineAgreementTest, PagesWithFieldsNoUserSeesAgreeWholly) {
    test::TempRoot root;
    const auto run = test::RunProgram("tools/engine-agreement/ovra-engine-agreement",
                                      {test::SourceDir() + "tests/fixtures", "-v"}, root.Path() + "e.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The fields both models have: a field that only one of them holds would be counted too.
    for (const auto& [page, count] : {std::pair{"hidden-fields ", 5}, {"scripting-fields ", 3}}) {
        const auto line = run.out.find(page);
        ASSERT_NE(line, std::string::npos) << page << "\n" << run.out;
        int fields = 0, same = 0;
        ASSERT_EQ(std::sscanf(run.out.c_str() + line, "%*s %d fields, %d the same", &fields, &same), 2) << run.out;
        EXPECT_EQ(fields, count) << page << "\n" << run.out;
        EXPECT_EQ(same, count) << page << "\n" << run.out;
    }
}

} // namespace
} // namespace ovra
