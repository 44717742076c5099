/*
 * Checks the results of starting programs and documents. Each start answers the errno of the step
 * that failed, or zero once the program is running. A document must exist as a file, while an
 * address goes to the opener unchecked. Error numbers become the system's message text. Files are
 * made under a temporary root that the test owns.
 */
#include "platform/shell/StartProcess.h"

#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace ovra {
namespace {

// The working directory is checked too: a runnable program with a missing directory also fails
// with ENOENT.
TEST(StartProcess, AnswersTheErrnoOfWhatFailed) {
    test::TempRoot root;
    const std::string plain = root.WriteFile("notes.txt", "x");
    const std::string program = root.WriteFile("prog", "#!/bin/sh\nexit 0\n");
    ::chmod(program.c_str(), 0755);
    struct Case {
        std::string program;
        std::string workDir;
        int expected;
    } const cases[] = {
        {root.Path() + "missing", "", ENOENT},
        {"no-such-program-on-path", "", ENOENT},
        {plain, "", EACCES},
        {program, root.Path() + "missing/", ENOENT},
        {program, root.Path(), 0},
        {"true", "", 0}, // found on PATH
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartProgram(c.program, {}, c.workDir), c.expected) << c.program << " in " << c.workDir;
}

TEST(StartProcess, DocumentsNeedToExistAddressesGoStraightToTheOpener) {
    test::TempRoot root;
    // With true as the opener, zero means the opener started, not that anything was shown.
    SetDocumentOpener("true");
    EXPECT_EQ(StartDocument(root.Path() + "missing.html", {}, ""), ENOENT);
    // An empty name counts as a missing file, not as an address.
    EXPECT_EQ(StartDocument("", {}, ""), ENOENT);
    EXPECT_EQ(StartDocument(root.WriteFile("page.html", "<p>"), {}, ""), 0);
    EXPECT_EQ(StartDocument("https://www.example.org/x?a=1&b=2", {}, ""), 0);
    // Puts xdg-open back so that tests run after this one do not keep true as the opener.
    SetDocumentOpener("xdg-open");
}

TEST(StartProcess, SystemErrorText) {
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
}

} // namespace
} // namespace ovra
