// A secret handed to a started program over a pipe: the program reads it whole and inherits no other file of
// ours; a secret too large for the pipe is refused before anything starts.

#include "platform/shell/StartProcess.h"

#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ovra {
namespace {

constexpr char kVariable[] = "TEST_SECRET_FD";

// Writes what it got (its argument's descriptor checked for a leak, then the secret) and renames the record
// into place so the test never reads half of it.
constexpr char kReader[] = R"sh(#!/bin/sh
{
  if [ -e /proc/$$/fd/$1 ]; then echo "leaked"; else echo "clean"; fi
  cat /dev/fd/$TEST_SECRET_FD
} > record.tmp
mv record.tmp record
)sh";

std::string WaitForRecord(const std::string& path) {
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StartSecret, ProgramReadsTheSecretAndInheritsNothingElse) {
    test::TempRoot root;
    const std::string program = root.WriteFile("reader", kReader);
    ::chmod(program.c_str(), 0755);
    const int other = ::open(program.c_str(), O_RDONLY); // no close-on-exec: must still stay ours
    ASSERT_GE(other, 0);

    EXPECT_EQ(StartProgramWithSecret(program, {std::to_string(other)}, root.Path(), kVariable, "Home=pa ss\nword"), 0);
    EXPECT_EQ(WaitForRecord(root.Path() + "record"), "clean\nHome=pa ss\nword");
    ::close(other);
}

TEST(StartSecret, SecretLargerThanThePipeIsRefusedAndNothingStarts) {
    test::TempRoot root;
    const std::string program = root.WriteFile("reader", kReader);
    ::chmod(program.c_str(), 0755);
    EXPECT_EQ(StartProgramWithSecret(program, {"99"}, root.Path(), kVariable, std::string(1 << 20, 'x')), EMSGSIZE);
    EXPECT_EQ(StartProgramWithSecret(root.Path() + "missing", {}, root.Path(), kVariable, "x"), ENOENT);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "record"));
}

} // namespace
} // namespace ovra
