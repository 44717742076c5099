// The About box's memory amount in the pattern "#,### ".
#include "core/AboutInfo.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(AboutInfo, FormatMemorySizeTable) {
    struct Case {
        std::uint64_t bytes;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {1023, ",", " "}, // under a kilobyte: no digit the pattern must show
        {1024, ",", "1 "},
        {999 * 1024 + 1023, ",", "999 "},
        {1000 * 1024, ",", "1,000 "},
        {1048048ull * 1024, ",", "1,048,048 "},
        {1048048ull * 1024, ".", "1.048.048 "},
        {123456789ull * 1024, "", "123456789 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMemorySize(c.bytes, c.separator), c.text) << c.bytes << " with '" << c.separator << "'";
}

} // namespace
} // namespace ovra
