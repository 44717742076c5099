/*
 * Checks the small text helpers. Cutting a count of characters from the left or right gives "" for
 * a count at or past the length; a count of zero, or a negative count on the left, leaves the text
 * as it is. A folder path is trimmed and ends in one slash. List items are ordered by their
 * numbers.
 */
#include "core/TextRoutines.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(TextRoutines, DeleteLeftAndDropRight) {
    EXPECT_EQ(DeleteLeft("Label1.Caption", 7), "Caption");
    EXPECT_EQ(DeleteLeft("abc", 0), "abc");
    EXPECT_EQ(DeleteLeft("abc", -2), "abc");
    EXPECT_EQ(DeleteLeft("abc", 3), "");
    EXPECT_EQ(DeleteLeft("abc", 9), "");
    EXPECT_EQ(DropRight("name.ini", 4), "name");
    EXPECT_EQ(DropRight("abc", 0), "abc");
    EXPECT_EQ(DropRight("abc", 3), "");
    EXPECT_EQ(DropRight("abc", 9), "");
}

TEST(TextRoutines, AddBackslash) {
    EXPECT_EQ(AddBackslash("  /opt/x  "), "/opt/x/");
    EXPECT_EQ(AddBackslash("/opt/x/"), "/opt/x/");
    EXPECT_EQ(AddBackslash("   "), "");
}

TEST(TextRoutines, CompareByObject) {
    const ObjectLines list = {{"a", 3}, {"b", 1}, {"c", 3}};
    EXPECT_EQ(CompareByObject(list, 0, 1), 1);
    EXPECT_EQ(CompareByObject(list, 1, 0), -1);
    EXPECT_EQ(CompareByObject(list, 0, 2), 0);
}

} // namespace
} // namespace ovra
