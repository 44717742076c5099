// Moving a profile between its file and the pages: the value forms both ways, locked values, bad dates,
// values too long to encipher, and what a first save of a new profile leaves in the file.

#include "editor/ProfileMapping.h"
#include "core/ProfileFormat.h"
#include "core/RC6.h"
#include "editor/PageLayout.h"
#include "tests/fixtures/LangInstall.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// The fixed today: cleared pages and empty stored dates take it, which is why the template's
// BirthDate comes out as 17/12/2026.
constexpr CalendarDate kToday{17, 12, 2026};

// Lets the date tests compare whole dates with EXPECT_TRUE, day, month and year at once.
bool operator==(CalendarDate a, CalendarDate b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

struct Loaded {
    PageValues values;
    std::string stored; // the file after a save of what was loaded
};

// Loads `text` (enciphered under `password` first when given) into cleared pages, then saves them again.
Loaded LoadAndSave(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& password = "") {
    const ListContents lists;
    Loaded out;
    // Pages are cleared first, so a field the file lacks shows its default and the save below
    // writes that default back.
    ClearPageValues(out.values, lists, kToday);
    MemIniFile file = MemIniFile::FromText("p.ini", "");
    file.WriteString(section, key, EncryptString(value, password));
    ReadPageValues(file, password, lists, kToday, out.values);
    MemIniFile saved = MemIniFile::FromText("p.ini", "");
    WritePageValues(saved, out.values, password);
    out.stored = DecryptString(saved.ReadString(section, key, "<none>"), password);
    return out;
}

// A phone is stored as code, a 0x07 byte and the number: a number with no separator loads with an
// empty code and is saved with a leading separator. A title is read in any case or shortened form
// and saved in full, and an empty one becomes "Mr".
TEST(ProfileMappingTest, ValuesComeBackInTheirStoredFormsPlainAndLocked) {
    struct Case {
        const char* section;
        const char* key;
        std::string stored;
        std::string shown; // text, or the number of a phone
        std::string code;
        std::string savedAgain;
    };
    // Line breaks, an empty line and an "=" must all survive a round trip as one file value.
    const std::string comment = "first line\r\nsecond line\r\n\r\nfourth = with equals";
    const Case cases[] = {
        {"Contact", "HomePhone",
         "44\x07"
         "20 7123",
         "20 7123", "44",
         "44\x07"
         "20 7123"},
        {"Contact", "HomePhone",
         "\x07"
         "20 7123",
         "20 7123", "",
         "\x07"
         "20 7123"},
        {"Contact", "HomePhone", "12345", "12345", "",
         "\x07"
         "12345"},
        {"Personal", "Title", "M", "Mr", "", "Mr"},
        {"Personal", "Title", "mrs", "Mrs", "", "Mrs"},
        {"Personal", "Title", "Sir", "Sir", "", "Sir"},
        {"Personal", "Title", "", "Mr", "", "Mr"},
        {"Custom", "Comments", comment, comment, "", comment},
        {"Personal", "FirstName", std::string(5000, 'x'), std::string(5000, 'x'), "", std::string(5000, 'x')},
    };
    // Every case runs once in clear and once under "secret", so a locked profile must give back
    // the same forms.
    for (const std::string password : {"", "secret"}) {
        for (const Case& c : cases) {
            // Only the first 40 characters go into the trace, as one case holds 5000.
            SCOPED_TRACE(std::string(c.key) + "=" + c.stored.substr(0, 40) + " password '" + password + "'");
            const Loaded loaded = LoadAndSave(c.section, c.key, c.stored, password);
            EXPECT_EQ(loaded.values.Text(c.key), c.shown);
            EXPECT_EQ(loaded.values.Code(c.key), c.code);
            EXPECT_EQ(loaded.stored, c.savedAgain);
        }
    }
}

// Dots, dashes and slashes all read as separators, and an empty date becomes today; a save writes
// dd/mm/yyyy with zero padding plus each part under its own key, the card expiry getting only
// month and year.
TEST(ProfileMappingTest, DatesReadWithAnySeparatorAndAreStoredWithTheirParts) {
    const struct {
        std::string stored;
        CalendarDate date;
    } cases[] = {{"05.03.1970", {5, 3, 1970}}, {"05-03-1970", {5, 3, 1970}}, {"5/3/1970", {5, 3, 1970}}, {"", kToday}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const Loaded loaded = LoadAndSave("Personal", "BirthDate", c.stored);
        EXPECT_TRUE(loaded.values.Date("BirthDate") == c.date);
    }
    PageValues values;
    ClearPageValues(values, ListContents(), kToday);
    values.SetDate("BirthDate", {5, 3, 1970});
    values.SetDate("CardExpires", {1, 8, 2029});
    MemIniFile saved = MemIniFile::FromText("p.ini", "");
    WritePageValues(saved, values, "");
    const std::pair<const char*, const char*> expected[] = {
        {"BirthDate", "05/03/1970"},   {"BirthDay", "05"},         {"BirthMonth", "03"},       {"BirthYear", "1970"},
        {"CardExpires", "01/08/2029"}, {"CardExpiresMonth", "08"}, {"CardExpiresYear", "2029"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(saved.ReadString(FindProfileKeySection(key)->section, key, ""), value) << key;
}

// A date that does not exist stops the load at its key: fields read before it keep their values
// and later ones are never read, so LastName stays empty.
TEST(ProfileMappingTest, AnUnreadableDateEndsTheLoadWithItsMessage) {
    PageValues values;
    MemIniFile file = MemIniFile::FromText("p.ini", "[Personal]\r\nFirstName=Ann\r\nBirthDate=31/02/1970\r\n"
                                                    "LastName=Lee\r\n");
    try {
        ReadPageValues(file, "", ListContents(), kToday, values);
        FAIL() << "a 31 February was read";
    } catch (const ProfileValueError& error) {
        EXPECT_STREQ(error.what(), "'31/02/1970' is not a valid date");
    }
    EXPECT_EQ(values.Text("FirstName"), "Ann");
    EXPECT_EQ(values.Text("LastName"), "");
}

// The header and Summary sections are skipped, and section and key names match in any letter case.
// A key is read only where its page has a field for it, so the Email in Custom is dropped; a
// BirthDay of 99 does not stop the load.
TEST(ProfileMappingTest, OnlyDataSectionsAndTheirOwnFieldsAreRead) {
    PageValues values;
    MemIniFile file = MemIniFile::FromText(
        "p.ini", "[OvraScribe]\r\nTitle=Dr\r\n[Summary]\r\nCity=Nowhere\r\n[custom]\r\nEmail=x@y\r\ncomments=note\r\n"
                 "[Personal]\r\nBirthDay=99\r\nfirstname=Ann\r\n[Address]\r\nCity=Bath\r\n");
    ReadPageValues(file, "", ListContents(), kToday, values);
    EXPECT_EQ(values.Text("Title"), "");
    EXPECT_EQ(values.Text("Email"), "") << "a key read from a page that has no field for it";
    EXPECT_EQ(values.Text("Comments"), "note");
    EXPECT_EQ(values.Text("FirstName"), "Ann");
    EXPECT_EQ(values.Text("City"), "Bath");
}

// A locked save that cannot encipher one value throws before anything is written, so the file text
// stays as it was; 9999 characters still fit while 10000 do not.
TEST(ProfileMappingTest, ALockedValueTooLongToEncipherRefusesTheWholeSave) {
    PageValues values;
    ClearPageValues(values, ListContents(), kToday);
    values.SetText("FirstName", "Ann");
    values.SetText("Comments", std::string(10000, 'c'));
    MemIniFile file = MemIniFile::FromText("p.ini", "[OvraScribe]\r\nEncrypted=0\r\n");
    const std::string before = file.ToText();
    EXPECT_THROW(WritePageValues(file, values, "pw"), ProfileValueError);
    EXPECT_EQ(file.ToText(), before);
    values.SetText("Comments", std::string(9999, 'c'));
    WritePageValues(file, values, "pw");
    EXPECT_EQ(DecryptString(file.ReadString("Custom", "Comments", ""), "pw"), std::string(9999, 'c'));
}

// Saving cleared pages into the template fills each key with its default: today's date and month,
// the first list entries, and a lone separator byte for an empty phone.
TEST(ProfileMappingTest, ANewProfileSavedOnceIsTheTemplateWithTheHeaderAndTheFirstEntries) {
    PageValues values;
    ClearPageValues(values, ListContents(), kToday);
    MemIniFile file = MemIniFile::FromText("p.ini", DefaultProfileTemplate());
    WritePageValues(file, values, "");
    const std::string text = file.ToText();
    EXPECT_TRUE(text.starts_with("[OvraScribe]\r\nEncrypted=0\r\nValue=\r\n[Personal]\r\nTitle=Mr\r\nFirstName=\r\n"))
        << text.substr(0, 120);
    for (const char* line :
         {"\r\nSex=Male\r\n", "\r\nBirthDate=17/12/2026\r\n", "\r\nBirthYear=2026\r\n", "\r\nCountry=Afghanistan\r\n",
          "\r\nCardExpiresMonth=12\r\n", "\r\nAccountType=Current\r\n", "\r\nHomePhone=\x07\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Every key stays on its template line: the same key names in the same order.
    const MemIniFile templ = MemIniFile::FromText("t.ini", DefaultProfileTemplate());
    // Each section keeps the template's key names in the template's order, so a save only fills in
    // values.
    for (const ProfileSectionDef& section : ProfileSections())
        EXPECT_EQ(file.ReadSection(section.section), templ.ReadSection(section.section)) << section.section;
}

// Before LoadForInterfaceLanguage the lists hold their English entries. Afterwards they follow the
// interface language, and ChooseLanguage switches a single list, returning false for a language it
// does not know. A language whose list file is missing keeps the English entries but stays
// checked.
TEST(ProfileMappingTest, ListsFollowTheInterfaceLanguageAndTheUsersChoice) {
    test::LangInstall install;
    install.SetLanguage("German");
    ListContents lists;
    EXPECT_EQ(lists.Entries("Sex"), (std::vector<std::string>{"Male", "Female"}));
    EXPECT_EQ(lists.Entries("Country").size(), 238u);
    lists.LoadForInterfaceLanguage();
    EXPECT_EQ(lists.Languages("Title"), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(lists.Checked("Title"), "German");
    const auto german = lists.Entries("Sex");
    EXPECT_NE(german, (std::vector<std::string>{"Male", "Female"}));
    EXPECT_TRUE(lists.ChooseLanguage("Sex", "English"));
    EXPECT_EQ(lists.Entries("Sex"), (std::vector<std::string>{"Male", "Female"}));
    EXPECT_EQ(lists.Checked("Sex"), "English");
    EXPECT_FALSE(lists.ChooseLanguage("Sex", "French"));
    install.WriteLangFile("Sex.ger", "");
    install.WriteLangFile("LangList.ini", "[Sex]\r\nEnglish=Sex.eng\r\nGerman=Missing.ger\r\n");
    lists.ChooseLanguage("Sex", "German");
    EXPECT_EQ(lists.Entries("Sex"), (std::vector<std::string>{"Male", "Female"})) << "a missing list file";
    EXPECT_EQ(lists.Checked("Sex"), "German");
}

} // namespace
} // namespace ovra
