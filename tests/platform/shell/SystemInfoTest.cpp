/*
 * Maps an address to the file of the module that holds it: this program for its own function, the
 * C library for fopen, and empty for null. Also checks that Linux reports its platform, a major
 * version and memory.
 */
#include "platform/shell/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace ovra {
namespace {

// Defined here, so its address lies inside the test executable.
int FunctionOfThisProgram() {
    return 1;
}

TEST(SystemInfo, ModuleFileNames) {
    EXPECT_EQ(ModuleFileName(reinterpret_cast<const void*>(&FunctionOfThisProgram)), ExecutableFileName());
    EXPECT_TRUE(ExecutableFileName().ends_with("/SystemInfoTest"));
    const std::string libc = ModuleFileName(reinterpret_cast<const void*>(&std::fopen));
    EXPECT_EQ(libc.front(), '/');
    EXPECT_NE(libc.find("libc"), std::string::npos) << libc;
    EXPECT_EQ(ModuleFileName(nullptr), "");
}

TEST(SystemInfo, ThisLinuxReportsItself) {
    const OsVersionInfo info = ReadOsVersion();
    EXPECT_EQ(info.platformId, kPlatformLinux);
    EXPECT_GT(info.major, 0);
    EXPECT_GT(TotalPhysicalMemory(), 0u);
}

} // namespace
} // namespace ovra
