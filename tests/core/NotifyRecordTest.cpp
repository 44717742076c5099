// The notification record byte for byte: field offsets, the 255-character cut, zero fill, and which records
// count as carrying a password.

#include "core/NotifyRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ovra {
namespace {

// Copies the record's raw memory, so the tests see its layout, padding and byte order directly.
std::string Bytes(const TNotifyRecord& record, size_t offset, size_t count) {
    return std::string(reinterpret_cast<const char*>(&record) + offset, count);
}

TEST(NotifyRecordTest, FieldsStandAtTheirOffsetsLittleEndianWithZeroFill) {
    // The 520 bytes are Sender (4), Code (4), S1 (256) and S2 (256): S1 has a length byte, 4 text
    // bytes and 251 zeros (8 + 5 + 251 = 264), and S2 has 3 bytes and 253 zeros (264 + 256 = 520).
    const TNotifyRecord record = MakeNotifyRecord(0x80000001u, -2, "Home", "pw");
    const std::string all = Bytes(record, 0, 520);
    EXPECT_EQ(all.substr(0, 4), std::string("\x01\x00\x00\x80", 4)) << "Sender";
    // -2 is stored as its two's complement, little-endian.
    EXPECT_EQ(all.substr(4, 4), std::string("\xFE\xFF\xFF\xFF", 4)) << "Code";
    EXPECT_EQ(all.substr(8, 5), std::string("\x04Home", 5)) << "S1";
    EXPECT_EQ(all.substr(13, 251), std::string(251, '\0'));
    EXPECT_EQ(all.substr(264, 3), std::string("\x02pw", 3)) << "S2";
    EXPECT_EQ(all.substr(267, 253), std::string(253, '\0'));
}

TEST(NotifyRecordTest, TextsAreCutTo255Characters) {
    struct Case {
        size_t length;
        size_t stored;
    };
    // The length byte and the text both stop at 255: 256 and 300 characters keep only the first
    // 255.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{255, 255}, Case{256, 255}, Case{300, 255}}) {
        std::string text;
        for (size_t i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const TNotifyRecord record = MakeNotifyRecord(0, 0, text, text);
        EXPECT_EQ(record.S1[0], c.stored) << c.length;
        EXPECT_EQ(RecordText(record.S1), text.substr(0, c.stored));
        EXPECT_EQ(RecordText(record.S2), text.substr(0, c.stored));
    }
}

TEST(NotifyRecordTest, OnlyA1003WithARealPasswordCarriesOne) {
    struct Case {
        uintptr_t code;
        std::string s2;
        bool carries;
    };
    // Only cdProfileChanged with a non-empty S2 other than kLockedPasswordState counts. The S2
    // that begins with a NUL still counts, so S2 is read by its length byte and not as a C string.
    const Case cases[] = {
        {cdProfileChanged, "", false},          {cdProfileChanged, kLockedPasswordState, false},
        {cdProfileChanged, "secret", true},     {cdProfileChanged, std::string("\0x", 2), true},
        {cdQuickFormsChanged, "secret", false},
    };
    for (const Case& c : cases) {
        TNotifyRecord record = MakeNotifyRecord(0, 0, "Home", c.s2);
        COPYDATASTRUCT data{c.code, sizeof record, &record};
        EXPECT_EQ(CarriesPassword(data), c.carries) << c.code << " '" << c.s2 << "'";
    }
}

// ReadNotification needs a non-zero lParam, a non-null data pointer and a size of exactly 520
// bytes; 519 and 521 are both rejected.
TEST(NotifyRecordTest, OnlyABlockOfExactlyOneRecordIsANotification) {
    TNotifyRecord record = MakeNotifyRecord(7, 1003, "Home", "");
    const struct {
        const char* what;
        COPYDATASTRUCT data;
    } bad[] = {
        {"empty", {cdProfileChanged, 0, nullptr}},
        {"no bytes behind a size", {cdProfileChanged, 520, nullptr}},
        {"short", {cdProfileChanged, 519, &record}},
        {"long", {cdProfileChanged, 521, &record}},
    };
    EXPECT_FALSE(ReadNotification(0).has_value()) << "no block";
    for (const auto& c : bad)
        EXPECT_FALSE(ReadNotification(reinterpret_cast<LPARAM>(&c.data)).has_value()) << c.what;
    const COPYDATASTRUCT sound{cdProfileChanged, 520, &record};
    const auto read = ReadNotification(reinterpret_cast<LPARAM>(&sound));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Code, cdProfileChanged);
    EXPECT_EQ(read->Record.Sender, 7u);
    EXPECT_EQ(RecordText(read->Record.S1), "Home");
}

} // namespace
} // namespace ovra
