#include "core/ProfileFormat.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(ProfileFormat, DefaultTemplateIsByteExact) {
    const std::string& t = DefaultProfileTemplate();
    EXPECT_EQ(t.size(), 1072u);
    EXPECT_EQ(t.rfind("[OvraScribe]\r\n[Personal]\r\nTitle=\r\nFirstName=", 0), 0u);
    EXPECT_NE(t.find("PINNumber=\r\nCreditLimit=\r\nCardInterestRate=\r\n\r\n[BankAccount]\r\n"), std::string::npos);
    EXPECT_TRUE(t.ends_with("\r\n\r\n[Custom]\r\nComments="));
    EXPECT_EQ(t.find('\n', t.find("Comments=")), std::string::npos) << "no line end after the last line";
}

TEST(ProfileFormat, SectionsAndKeysInFileOrder) {
    const auto sections = ProfileSections();
    ASSERT_EQ(sections.size(), 8u);
    EXPECT_EQ(sections[0].section, "Personal");
    EXPECT_EQ(sections[7].section, "Custom");
    EXPECT_EQ(sections[4].keys[5].key, "CardExpiresMonth");
    EXPECT_EQ(sections[4].keys[5].kind, ProfileFieldKind::Derived);
    EXPECT_EQ(FindProfileKeySection("Fax")->section, "Contact");
    EXPECT_EQ(FindProfileKeySection("fax"), nullptr);
    EXPECT_TRUE(IsProfileValueKey("FullName"));
    EXPECT_TRUE(IsProfileValueKey("Address"));
    EXPECT_FALSE(IsProfileValueKey("Summary"));
}

TEST(ProfileFormat, PhoneValues) {
    EXPECT_EQ(JoinPhone("44", "20 7123"), "44\x07" "20 7123");
    EXPECT_EQ(JoinPhone("", "20 7123"), "\x07" "20 7123");
    const PhoneValue plain = SplitPhone("12345");
    EXPECT_EQ(plain.code, "");
    EXPECT_EQ(plain.number, "12345");
    const PhoneValue both = SplitPhone("44\x07" "20\x07" "7");
    EXPECT_EQ(both.code, "44");
    EXPECT_EQ(both.number, "20\x07" "7");
}

TEST(ProfileFormat, DatesAndTheirParts) {
    ProfileDate d;
    ASSERT_TRUE(ParseProfileDate("05/03/1970", d));
    EXPECT_EQ(FormatProfileDate(d), "05/03/1970");
    EXPECT_EQ(DatePartDay(d), "05");
    EXPECT_EQ(DatePartMonth(d), "03");
    EXPECT_EQ(DatePartYear(d), "1970");
    for (const char* bad : {"", "5/3", "31/02/2001", "29/02/1900", "aa/01/2000", "01/13/2000", "1/1/-5"})
        EXPECT_FALSE(ParseProfileDate(bad, d)) << bad;
    EXPECT_TRUE(ParseProfileDate("29/02/2000", d));
}

} // namespace
} // namespace ovra
