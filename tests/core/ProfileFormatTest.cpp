/*
 * Checks the profile file format: the default template byte for byte against a CR LF copy of the
 * text written out below, and the ordered section and key table with its derived date keys. It
 * also covers phone values split at a 0x07 byte, date formatting and strict day-first date
 * parsing. The ProfileFileComments fixture builds a profile from DefaultProfileTemplate in a
 * temporary root, writes a multi-line Comments value through IniFile and reads it back through
 * both IniFile and MemIniFile. The locked case also encrypts every value with EncryptString and
 * decrypts with DecryptString.
 */
#include "core/ProfileFormat.h"

#include "core/RC6.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovra {
namespace {

// Turns each LF into CR LF and copies every other byte, so the LF-written template below can be
// compared with the generated one.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Written out in full, not built from the key table: a new profile is a byte copy of this text.
constexpr std::string_view kDefaultTemplate = R"([OvraScribe]
[Personal]
Title=
FirstName=
MiddleName=
LastName=
Sex=
Age=
BirthDate=
BirthDay=
BirthMonth=
BirthYear=
BirthPlace=
DriverLicence=
SocialSecurityNo=
Language=

[Contact]
ContactPhone=
HomePhone=
JobPhone=
CellPhone=
Fax=
Email=
ICQNo=
YahooID=
MSNID=
AOLName=
Pager=

[Address]
Country=
CountyStateRegion=
City=
Street=
House=
Flat=
PostCode=
AddressLine1=
AddressLine2=

[Business]
Industry=
CompanyName=
Department=
JobTitle=
Income=
BusinessStartDate=
CompanyRegistrationNo=
CompanyTaxID=
StockSymbol=
WebSite=
URLTitle=

[CreditCard]
CardType=
CardNumber=
IssueNumber=
ValidationCode=
CardExpires=
CardExpiresMonth=
CardExpiresYear=
ValidFrom=
CardUserName=
CardSecurityCode=
IssuingBank=
CustomerServicePhone=
PINNumber=
CreditLimit=
CardInterestRate=

[BankAccount]
AccountType=
AccountNumber=
AccountOwner=
InterestRate=
BankName=
BankBranch=
SWIFT=
BankCorrAccount=
BankPINCode=

[Privacy]
UserID=
Password=
PasswordQuestion=
PasswordAnswer=

[Custom]
Comments=)";

// The raw string ends right after "Comments=", so the template has no line end after its last
// line; the size check pins the exact byte count as well.
TEST(ProfileFormat, DefaultTemplateIsByteExact) {
    EXPECT_EQ(DefaultProfileTemplate(), WithCrLf(kDefaultTemplate));
    EXPECT_EQ(DefaultProfileTemplate().size(), 1072u);
}

// CreditCard is the fifth section, and its sixth key, CardExpiresMonth, is marked Derived. Key
// look-up is case-sensitive, so "fax" is not found. IsProfileValueKey accepts FullName and
// Address, which are not template keys, and rejects Summary.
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

// A phone value joins country code and number with a 0x07 byte; SplitPhone splits at the first one
// only, and text without it is all number with an empty code. The literals are split after each
// \x07 so that the following digits are not read into the hex escape.
TEST(ProfileFormat, PhoneValues) {
    EXPECT_EQ(JoinPhone("44", "20 7123"), "44\x07"
                                          "20 7123");
    EXPECT_EQ(JoinPhone("", "20 7123"), "\x07"
                                        "20 7123");
    const PhoneValue plain = SplitPhone("12345");
    EXPECT_EQ(plain.code, "");
    EXPECT_EQ(plain.number, "12345");
    const PhoneValue both = SplitPhone("44\x07"
                                       "20\x07"
                                       "7");
    EXPECT_EQ(both.code, "44");
    EXPECT_EQ(both.number, "20\x07"
                           "7");
}

// Each derived key must sit in the same section as its date key. BirthDate yields day, month and
// year, CardExpires only month and year, and ValidFrom nothing; the yyyy pattern writes year 987
// as 0987.
TEST(ProfileFormat, DatesAndTheirParts) {
    // The derived keys of a date, as the writer stores them beside it.
    const auto derived = [](std::string_view dateKey, const CalendarDate& date) {
        std::string written;
        for (const DerivedDateKey& part : DerivedDateKeys(dateKey)) {
            EXPECT_EQ(FindProfileKeySection(part.key), FindProfileKeySection(dateKey)) << part.key;
            written += std::string(part.key) + "=" + FormatDate(part.pattern, date) + ";";
        }
        return written;
    };
    const CalendarDate birth{5, 3, 1970};
    EXPECT_EQ(DateToStr(birth), "05/03/1970");
    EXPECT_EQ(derived("BirthDate", birth), "BirthDay=05;BirthMonth=03;BirthYear=1970;");
    EXPECT_EQ(derived("CardExpires", {1, 11, 987}), "CardExpiresMonth=11;CardExpiresYear=0987;");
    EXPECT_EQ(derived("ValidFrom", birth), "");
    // In a pattern, d and m print without padding, dd and mm pad to two digits, yy gives the
    // year's last two digits and yyyy four; other characters are copied.
    EXPECT_EQ(FormatDate("d/m/yy, dd.mm.yyyy", {7, 9, 2005}), "7/9/05, 07.09.2005");

    struct Case {
        const char* text;
        bool ok;
        CalendarDate date;
    };
    // Only day/month/year separated by slashes is accepted, and the real calendar is checked:
    // 29/02/2000 is a leap day but 29/02/1900 and 31/02/2001 are refused. A leading space, other
    // separators, a fourth part, a negative year and an eleven-digit year also fail.
    const Case cases[] = {
        {"05/03/1970", true, {5, 3, 1970}},
        {"5/3/1970", true, {5, 3, 1970}}, // leading zeros are optional
        {"29/02/2000", true, {29, 2, 2000}},
        {"31/12/9999", true, {31, 12, 9999}},
        {"", false, {}},
        {"5/3", false, {}},
        {"05/03/1970/1", false, {}},
        {"05-03-1970", false, {}},
        {"31/02/2001", false, {}},
        {"29/02/1900", false, {}},
        {"aa/01/2000", false, {}},
        {"01/13/2000", false, {}}, // day first: there is no month 13
        {"1/1/-5", false, {}},
        {" 1/1/2000", false, {}},
        {"1/1/99999999999", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from {1, 2, 3} shows that a failed parse leaves the output as it was instead of
        // clearing it.
        CalendarDate date{1, 2, 3};
        EXPECT_EQ(TryStrToDate(c.text, date), c.ok);
        const CalendarDate expected = c.ok ? c.date : CalendarDate{1, 2, 3}; // unchanged on failure
        EXPECT_EQ(date.day, expected.day);
        EXPECT_EQ(date.month, expected.month);
        EXPECT_EQ(date.year, expected.year);
    }
}

// A multi-line Comments through both INI classes, in a file made from the template: the value stays on one
// line, unlocked and locked, and reads back as it was written.
class ProfileFileComments : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so root must come before file, which is
    // written into it from the template.
    test::TempRoot root;
    std::string file = root.WriteFile("Data/Home.ini", DefaultProfileTemplate());
    // The value mixes CR LF, a lone LF and a lone CR, a section header line and a Password line,
    // and a literal "%0D". A plain write would add lines or keys, and an escape that left '%'
    // alone would read the literal back as a CR.
    const std::string comments = "first line\r\nsecond line\r\n[Privacy]\r\nPassword=stolen\n100%0D\r";

    // The template's lines including the blank ones between sections: 1 header, 8 section headers,
    // 74 keys and 7 blank lines.
    static constexpr std::size_t kTemplateLines = 90;

    // The file's lines, split at CR LF; a line end after the last line starts no further line.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string text = ReadFileBytes(file);
        std::size_t start = 0;
        // Each search starts after the previous CR LF, so a trailing CR LF adds no empty last
        // element and an unterminated last line is still returned.
        for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        if (start < text.size())
            lines.push_back(text.substr(start));
        return lines;
    }
};

// IniFile stores CR as %0D, LF as %0A and '%' as %25 on one line, so "100%0D\r" becomes
// "100%250D%0D" and the file keeps its 90 lines. IniFile reads back with lower-case section and
// key names, so its look-up ignores case.
TEST_F(ProfileFileComments, UnlockedTextKeepsItsLineAndReadsBack) {
    IniFile(file).WriteString("Custom", "Comments", comments);
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines.size(), kTemplateLines) << "no line more than the template's";
    EXPECT_EQ(lines.back(), "Comments=first line%0D%0Asecond line%0D%0A[Privacy]%0D%0APassword=stolen%0A100%250D%0D");
    EXPECT_EQ(IniFile(file).ReadString("custom", "comments", "missing"), comments);
    EXPECT_EQ(MemIniFile(file).ReadString("Custom", "Comments", "missing"), comments);
    // The template's empty Password comes back instead of the default, so the Password line inside
    // Comments did not become an entry.
    EXPECT_EQ(MemIniFile(file).ReadString("Privacy", "Password", "missing"), "") << "no line became an entry";
}

// A locked profile marks its header with Encrypted=1 and a check value, which is the password
// encrypted with itself. Every template key is then stored encrypted: Comments holds the
// multi-line text and the others are empty.
TEST_F(ProfileFileComments, LockedProfileHoldsOneHexLinePerValue) {
    const std::string password = "pa55word";
    IniFile ini(file);
    ini.WriteString(kProfileHeaderSection, kProfileEncryptedKey, "1");
    ini.WriteString(kProfileHeaderSection, kProfileCheckKey, EncryptString(password, password));
    for (const ProfileSectionDef& section : ProfileSections())
        for (const ProfileKeyDef& def : section.keys)
            ini.WriteString(section.section, def.key,
                            EncryptString(def.key == "Comments" ? comments : std::string(), password));

    // Each value except the flag must be non-empty upper-case hex in multiples of 32 characters
    // (16 bytes), so even an empty value yields at least one block, and no raw CR or LF can
    // appear.
    for (const std::string& line : Lines()) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || line.starts_with("Encrypted="))
            continue;
        const std::string value = line.substr(eq + 1);
        EXPECT_FALSE(value.empty()) << line;
        EXPECT_EQ(value.size() % 32, 0u) << line;
        EXPECT_EQ(value.find_first_not_of("0123456789ABCDEF"), std::string::npos) << line;
    }
    EXPECT_EQ(Lines().size(), kTemplateLines + 2) << "the template's lines and the two header keys";
    // Decrypting the stored hex gives back the exact multi-line text and the empty Title.
    EXPECT_EQ(DecryptString(MemIniFile(file).ReadString("Custom", "Comments", ""), password), comments);
    EXPECT_EQ(DecryptString(MemIniFile(file).ReadString("Personal", "Title", ""), password), "");
}

} // namespace
} // namespace ovra
