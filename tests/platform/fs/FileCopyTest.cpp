// Copying and moving files: a target kept or replaced as asked, the source's permissions kept, and no
// partial or temporary file left behind by a failure.

#include "platform/fs/FileCopy.h"
#include "platform/fs/Files.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ovra {
namespace {

// Each case writes a fresh source of mode 0600 and, when asked, a target holding "target". A
// refused copy or move must leave that target's bytes as they were.
TEST(FileCopyTest, ATargetIsKeptOrReplacedAsAsked) {
    test::TempRoot root;
    struct Case {
        const char* what;
        bool move;
        IfExists ifExists;
        bool targetExists;
        bool succeeds;
    };
    const Case cases[] = {
        {"copy to a new name", false, IfExists::Keep, false, true},
        {"copy onto a file kept", false, IfExists::Keep, true, false},
        {"copy onto a file replaced", false, IfExists::Replace, true, true},
        {"move to a new name", true, IfExists::Keep, false, true},
        {"move onto a file kept", true, IfExists::Keep, true, false},
        {"move onto a file replaced", true, IfExists::Replace, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is written again each round, so a case that moved it away does not leave the
        // next case without one.
        const std::string from = root.WriteFile("src.ovd", "source");
        ::chmod(from.c_str(), 0600);
        const std::string to = root.Path() + "dst.ovd";
        (void)RemoveFile(to);
        if (c.targetExists)
            (void)root.WriteFile("dst.ovd", "target");
        const bool done = c.move ? MoveFile(from, to, c.ifExists) : CopyFile(from, to, c.ifExists);
        EXPECT_EQ(done, c.succeeds);
        EXPECT_EQ(ReadFileBytes(to), c.succeeds ? "source" : "target");
        // The source stays unless a move went through. For example, "move onto a file kept" fails,
        // so its source is still present.
        EXPECT_EQ(FileExists(from), !(c.move && c.succeeds));
        struct stat st {};
        // Every case ends with a target, either the new copy or the kept file, so stat must
        // succeed.
        ASSERT_EQ(::stat(to.c_str(), &st), 0);
        if (c.succeeds) {
            // This is checked only on success, since a kept target has whatever mode WriteFile
            // gave it.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        for (const std::string& name : ListDirectory(root.Path()))
            EXPECT_EQ(name.find(".copy-"), std::string::npos) << "a temporary file stayed: " << name;
    }
}

TEST(FileCopyTest, AMissingSourceOrFolderIsNoCopy) {
    test::TempRoot root;
    const std::string from = root.WriteFile("src.ovd", "x");
    // The three refusals are a missing source, a missing parent folder for the target, and a
    // folder given as the source.
    EXPECT_FALSE(CopyFile(root.Path() + "missing", root.Path() + "dst", IfExists::Replace));
    EXPECT_FALSE(CopyFile(from, root.Path() + "no/such/dst", IfExists::Replace));
    EXPECT_FALSE(CopyFile(root.Path(), root.Path() + "dst", IfExists::Replace)) << "a folder is no file to copy";
    EXPECT_FALSE(MoveFile(root.Path() + "missing", root.Path() + "dst", IfExists::Keep));
    EXPECT_FALSE(FileExists(root.Path() + "dst"));
}

} // namespace
} // namespace ovra
