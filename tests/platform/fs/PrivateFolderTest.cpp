// A folder that another user may write to is refused with its name and the fix; one that is the user's alone,
// or one not made yet, passes.

#include "platform/fs/PrivateFolder.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ovra {
namespace {

std::string Refusal(const std::string& folder) {
    try {
        CheckPrivateFolder(folder, "the machine root");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(PrivateFolderTest, AFolderOthersMayWriteToIsRefusedNamingTheFix) {
    test::TempRoot root;
    const std::string folder = root.Path() + "root/";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    struct Case {
        mode_t mode;
        bool refused;
    };
    for (const Case c : {Case{0700, false}, Case{0755, false}, Case{0500, false}, Case{0770, true}, Case{0702, true},
                         Case{0777, true}, Case{01777, true}}) {
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        const std::string refusal = Refusal(folder);
        if (c.refused)
            EXPECT_EQ(refusal, "the machine root '" + folder +
                                   "' may be written by other users: make it yours alone with chmod go-w '" + folder +
                                   "'")
                << std::oct << c.mode;
        else
            EXPECT_EQ(refusal, "") << std::oct << c.mode;
    }
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(Refusal(root.Path() + "not made yet/"), "");
    if (::geteuid() == 0) { // only the superuser can give a folder to another user
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_EQ(Refusal(folder),
                  "the machine root '" + folder + "' belongs to another user: use a folder of your own");
    }
}

} // namespace
} // namespace ovra
