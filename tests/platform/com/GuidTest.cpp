/*
 * Tests GUID text handling, ordering and hashing, plus HRESULT success checks and text. MakeGuid
 * is usable in constant expressions, so kSample is built at compile time. GuidFromString accepts
 * hex in either case but only the exact braced form, and gives an empty result otherwise.
 * GuidToString always writes upper case inside braces.
 */
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace ovra {
namespace {

// The mixed case is deliberate: the first group is lower case, to show that parsing ignores case.
constexpr GUID kSample = MakeGuid("{3050f364-98B5-11CF-BB82-00AA00BDCE0B}");

TEST(GuidTest, ParsesEitherCaseAndWritesUpperCaseInBraces) {
    // The first three groups fill Data1, Data2 and Data3. The last two groups fill the eight Data4
    // bytes, so "BB82" starts Data4 with 0xBB and the final "0B" is Data4[7].
    EXPECT_EQ(kSample.Data1, 0x3050F364u);
    EXPECT_EQ(kSample.Data2, 0x98B5);
    EXPECT_EQ(kSample.Data3, 0x11CF);
    EXPECT_EQ(kSample.Data4[0], 0xBB);
    EXPECT_EQ(kSample.Data4[7], 0x0B);
    EXPECT_EQ(GuidToString(kSample), "{3050F364-98B5-11CF-BB82-00AA00BDCE0B}");
    EXPECT_EQ(GuidToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTest, TextRoundTrip) {
    for (const char* text : {"{00000000-0000-0000-C000-000000000046}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
                             "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"}) {
        // Empty on any malformed input; the check stops this text's checks before parsed is
        // dereferenced.
        const auto parsed = GuidFromString(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(GuidToString(*parsed), text);
    }
}

TEST(GuidTest, RefusesMalformedText) {
    // Only the exact 38-character braced form parses; every variant below differs by one character
    // or one position.
    for (const char* text : {"", "{}", "3050F364-98B5-11CF-BB82-00AA00BDCE0B", // no braces
                             "{3050F364-98B5-11CF-BB82-00AA00BDCE0B",          // no closing brace
                             "{3050F364-98B5-11CF-BB82-00AA00BDCE0B} ",        // trailing blank
                             " {3050F364-98B5-11CF-BB82-00AA00BDCE0B}",        // leading blank
                             "{3050F364-98B5-11CF-BB8200-AA00BDCE0B}",         // dash misplaced
                             "{3050F364-98B5-11CF-BB82-00AA00BDCE0G}",         // not hex
                             "{3050F364+98B5-11CF-BB82-00AA00BDCE0B}",         // wrong separator
                             "{3050F364-98B5-11CF-BB82-00AA00BDCE0B0}"}) {     // too long
        EXPECT_FALSE(GuidFromString(text)) << '"' << text << '"';
    }
}

TEST(GuidTest, OrdersAndHashesByValue) {
    const GUID a = MakeGuid("{00000001-0000-0000-0000-000000000000}");
    const GUID b = MakeGuid("{00000001-0000-0000-0000-000000000001}");
    // The two values differ only in the last Data4 byte, so ordering and inequality look at every
    // field. The set also drops the repeated a.
    EXPECT_LT(a, b);
    EXPECT_NE(a, b);
    std::unordered_set<GUID, GuidHash> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

TEST(HResultTest, FailureTestAndText) {
    EXPECT_TRUE(Succeeded(S_OK));
    EXPECT_TRUE(Succeeded(S_FALSE));
    EXPECT_TRUE(Failed(E_FAIL));
    // A code with a known name gets it in parentheses after the hex; an unknown code shows only
    // the hex.
    EXPECT_EQ(HResultText(E_NOINTERFACE), "0x80004002 (E_NOINTERFACE)");
    EXPECT_EQ(HResultText(static_cast<HRESULT>(0x80001234)), "0x80001234");
}

} // namespace
} // namespace ovra
