/*
 * Runs the rules compiler named by the RULESC environment variable as a child process and checks
 * its exit code, its combined output and the file it writes. RunRulesc builds a shell command and
 * reads the pipe to the end before pclose, so the exit status is known once all output is in. The
 * tests cover a rule file with an unknown section, malformed keys and an empty rule list, and a
 * successful build whose source holds RulesResource and not the rule text.
 */
#include "platform/fs/Files.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace ovra {
namespace {

// exitCode stays -1 when the tool cannot be started or does not end by a normal exit, so every
// test expecting 0 or 1 then fails.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunRulesc(const std::string& rulesFile, const std::string& outFile, const std::string& key) {
    RunResult result;
    const char* tool = std::getenv("RULESC");
    if (tool == nullptr) {
        ADD_FAILURE() << "RULESC is not set: run the test through ctest";
        return result;
    }
    // Each argument is wrapped in single quotes so temporary paths with spaces reach the tool as
    // one argument; 2>&1 puts the tool's error messages into the captured output.
    const std::string command = std::string("'") + tool + "' '" + rulesFile + "' '" + outFile + "' '" + key + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[256];
    // A line longer than the buffer arrives in several reads, but they are appended in order, so
    // the output stays whole.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Rulesc, FailsTheBuildNamingTheLine) {
    test::TempRoot root;
    const std::string bad = root.WriteFile("Rules.txt", "[FirstName]\ncaption=first name\n[Nickname]\n");
    const RunResult result = RunRulesc(bad, root.Path() + "out.cpp", "42");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("Rules.txt:3: error: [Nickname] is not a profile key"), std::string::npos)
        << result.output;
    // A failed build must leave no output file behind.
    EXPECT_FALSE(FileExists(root.Path() + "out.cpp"));
}

TEST(Rulesc, RefusesABadKeyAndAnEmptyRuleList) {
    test::TempRoot root;
    const std::string good = root.WriteFile("Rules.txt", "[Email]\ncaption=mail\n");
    // None of these is a decimal number that fits 64 unsigned bits: empty, a letter, a sign, and
    // one past the largest value 18446744073709551615.
    for (const char* key : {"", "12x", "-1", "18446744073709551616"}) {
        const RunResult result = RunRulesc(good, root.Path() + "out.cpp", key);
        EXPECT_EQ(result.exitCode, 1) << key;
        EXPECT_NE(result.output.find("rules key"), std::string::npos) << result.output;
    }
    // A file holding only a ';' line gives no rules at all.
    const RunResult empty = RunRulesc(root.WriteFile("Empty.txt", "; nothing\n"), root.Path() + "out.cpp", "42");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.output.find("no rules"), std::string::npos) << empty.output;
}

TEST(Rulesc, WritesTheResourceSource) {
    test::TempRoot root;
    const std::string good = root.WriteFile("Rules.txt", "[Email]\ncaption=mail\n");
    // The largest 64-bit unsigned value is accepted as a key.
    const RunResult result = RunRulesc(good, root.Path() + "out.cpp", "18446744073709551615");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string source = ReadFileBytes(root.Path() + "out.cpp");
    EXPECT_NE(source.find("std::span<const std::uint8_t> RulesResource()"), std::string::npos);
    // The rules never appear in the clear.
    EXPECT_EQ(source.find("mail"), std::string::npos);
}

} // namespace
} // namespace ovra
