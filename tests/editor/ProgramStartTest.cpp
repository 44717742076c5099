// The start of Profiles: the installation mark and the single running instance across processes.

#include "editor/ProgramStart.h"
#include "core/Settings.h"
#include "platform/window/NamedMutex.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(ProgramStartTest, InstalledOnlyWithTheSettingsKey) {
    test::TempRoot root;
    // A fresh temporary root has no settings, so nothing counts as installed.
    EXPECT_FALSE(IsInstalled());
    RegWriteString("Lang", "English", kSectionCommon);
    EXPECT_TRUE(IsInstalled());
}

TEST(ProgramStartTest, OneInstanceHoldsTheMarkUntilItEnds) {
    test::TempRoot root;
    {
        // The first claim holds the mark for as long as `first` lives, so a claim from another
        // process fails.
        const auto first = ClaimSingleInstance();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(test::RunInChild([] {
            if (ClaimSingleInstance())
                throw std::runtime_error("a second instance got the mark");
        }));
        // The running instance has no window, so there is nothing to bring forward.
        EXPECT_FALSE(BringRunningInstanceForward()) << "a running instance without a window yet";
    }
    // Once `first` is destroyed the mark is released and a new process can claim it.
    EXPECT_TRUE(test::RunInChild([] {
        if (!ClaimSingleInstance())
            throw std::runtime_error("the mark outlived its instance");
    }));
}

} // namespace
} // namespace ovra
