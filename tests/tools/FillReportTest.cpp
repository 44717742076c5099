// The corpus report: every page of the development corpus is filled and judged, and the rules give the
// expected key to at least 90% of the labelled fields that have a name, and a wrong one to fewer than 2%.

#include "tests/apps/RunProgram.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace ovra {
namespace {

TEST(FillReportTest, TheCorpusMeetsTheAccuracyTargets) {
    const std::filesystem::path corpus = std::filesystem::path(test::SharedDir()) / "corpus" / "dev";
    if (!std::filesystem::is_directory(corpus / "pages"))
        GTEST_SKIP() << "no development corpus beside the checkout";
    test::TempRoot root;
    const auto run = test::RunProgram("tools/fill-report/ovra-fill-report", {corpus.string()}, root.Path() + "e.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("018_checkout_ae.com"), std::string::npos) << run.out;
    const auto line = run.out.find("labelled fields with a name:");
    ASSERT_NE(line, std::string::npos) << run.out;
    int fields = 0;
    double expected = 0, other = 0, empty = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + line,
                          "labelled fields with a name: %d; expected key %lf%%, other key %lf%%, empty %lf%%", &fields,
                          &expected, &other, &empty),
              4)
        << run.out;
    EXPECT_GT(fields, 400);
    EXPECT_GE(expected, 90.0) << run.out;
    EXPECT_LT(other, 2.0) << run.out;
}

} // namespace
} // namespace ovra
