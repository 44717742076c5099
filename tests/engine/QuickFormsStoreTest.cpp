// The quick-form files: form entries of a site, switched-off fields, counts, locked values, and page text
// that must not reach any other entry.

#include "engine/QuickFormsStore.h"
#include "core/RC6.h"
#include "core/ValueEncryption.h"
#include "tests/engine/FillFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// Each test gets a test::ProfileMachine built from one pair, City to "Bath", and a password. The
// default empty password leaves the store unlocked, and LockedQuickFormsStoreTest passes "secret"
// instead.
class QuickFormsStoreTest : public ::testing::Test {
protected:
    explicit QuickFormsStoreTest(const std::string& password = "") : machine({{"City", "Bath"}}, password) {}
    test::ProfileMachine machine;
};

// Entry keys are "f" plus a number. A value that is already listed gets its old key back. After
// "f2" is deleted by the name "F2" (so key names match without case), the next value reuses 2
// rather than taking 4. The expected section order shows that the reused key is appended at the
// end.
TEST_F(QuickFormsStoreTest, FormEntriesTakeTheSmallestFreeNumber) {
    IniFile sites(machine.SitesFile());
    EXPECT_EQ(AddFormEntry(sites, "example.org", "k1"), "f1");
    EXPECT_EQ(AddFormEntry(sites, "example.org", "k2"), "f2");
    EXPECT_EQ(AddFormEntry(sites, "example.org", "k3"), "f3");
    EXPECT_EQ(AddFormEntry(sites, "example.org", "k2"), "f2"); // listed already
    sites.DeleteKey("example.org", "F2");
    EXPECT_EQ(AddFormEntry(sites, "example.org", "k4"), "f2");
    EXPECT_EQ(sites.ReadSection("example.org"), (std::vector<std::string>{"f1", "f3", "f2"}));
    EXPECT_TRUE(IsFormEntryKey("f3"));
    EXPECT_FALSE(IsFormEntryKey("ov_title"));
    EXPECT_EQ(FormActionOfKey("ftp://a/b|/go|x"), "/go|x");
    EXPECT_EQ(FormActionOfKey("nobar"), "nobar");
}

// With an empty link, SwitchOffField writes "true" as the del value, while field.link is read from
// the ".name" key.
TEST_F(QuickFormsStoreTest, StoredFieldsAndSwitchingOff) {
    IniFile forms(machine.FormsFile());
    forms.WriteString("s", "user.name.value", "typed");
    forms.WriteString("s", "user.name.name", "City");
    SwitchOffField(forms, "s", "user.name", "");
    StoredField field = ReadStoredField(forms, "s", "user.name");
    EXPECT_EQ(field.value, "typed");
    EXPECT_EQ(field.link, "City");
    EXPECT_EQ(field.del, "true");
    // This write replaces what SwitchOffField stored, so the section still holds only the three
    // keys value, name and del.
    forms.WriteString("s", "user.name.del", "City"); // ".del" and ".Del" are one key
    EXPECT_EQ(ReadStoredField(forms, "s", "user.name").del, "City");
    EXPECT_EQ(forms.ReadSection("s").size(), 3u);
}

TEST_F(QuickFormsStoreTest, Counts) {
    IniFile forms(machine.FormsFile());
    // ReadCount trims surrounding spaces (" 12 " gives 12). It yields 0 for empty text and for any
    // text that is not wholly a number, such as "3a".
    for (const auto& [text, count] : {std::pair{"7", 7}, {" 12 ", 12}, {"x", 0}, {"", 0}, {"3a", 0}}) {
        forms.WriteString("s", kCountKey, text);
        EXPECT_EQ(ReadCount(forms, "s", kCountKey), count) << text;
    }
}

// The form and field keys carry CR/LF, brackets and a fake "ov_count=" line. After a write to disk
// and a fresh read, none of them may form a new section or key.
TEST_F(QuickFormsStoreTest, PageTextReachesNoOtherEntry) {
    const std::string formKey = "ftp://example.org/a]b\r\n[x]|/go";
    const std::string fieldKey = "q=1\r\nov_count=99]";
    {
        MemIniFile forms(machine.FormsFile());
        forms.WriteString(formKey, kCountKey, "0");
        forms.WriteString(formKey, fieldKey + std::string(kValueSuffix), "line one\r\nov_count=99\r\n[y]");
        // UpdateFile puts the MemIniFile on disk; the block then ends it before the plain IniFile
        // below opens the same file.
        forms.UpdateFile();
    }
    const IniFile forms(machine.FormsFile());
    EXPECT_EQ(forms.ReadSections(), std::vector<std::string>{formKey});
    // The two keys are the count and the one stored value.
    EXPECT_EQ(forms.ReadSection(formKey).size(), 2u);
    EXPECT_EQ(forms.ReadString(formKey, kCountKey, ""), "0");
    EXPECT_EQ(ReadStoredField(forms, formKey, fieldKey).value, "line one\r\nov_count=99\r\n[y]");
    // FormsFileName refuses the name "../x" with std::invalid_argument.
    EXPECT_THROW((void)FormsFileName("../x"), std::invalid_argument);
}

class LockedQuickFormsStoreTest : public QuickFormsStoreTest {
protected:
    LockedQuickFormsStoreTest() : QuickFormsStoreTest("secret") {}
};

// Raw reads of the sites file show each value written through the store as EncryptString under
// "secret", while names such as "f1" and kDisabledKey stay readable. The equality checks rely on
// EncryptString giving the same output for the same text and password, and AddFormEntry still
// finds the listed value under its encryption.
TEST_F(LockedQuickFormsStoreTest, ValuesAreEncryptedAndNamesStayReadable) {
    IniFile sites(machine.SitesFile());
    EXPECT_EQ(AddFormEntry(sites, "example.org", "ftp://example.org|/go"), "f1");
    EXPECT_EQ(AddFormEntry(sites, "example.org", "ftp://example.org|/go"), "f1");
    sites.WriteString("example.org", kDisabledKey, EncryptValue("0", ""));
    const IniFile raw(machine.SitesFile());
    EXPECT_EQ(raw.ReadString("example.org", "f1", ""), EncryptString("ftp://example.org|/go", "secret"));
    EXPECT_EQ(raw.ReadString("example.org", kDisabledKey, ""), EncryptString("0", "secret"));

    IniFile forms(machine.FormsFile());
    SwitchOffField(forms, "k", "f", "City");
    // SwitchOffField stores a given link under "f.Del" in locked form, and ReadStoredField hands
    // it back in plain. ReadCount likewise parses the stored count as 5.
    EXPECT_EQ(forms.ReadString("k", "f.Del", ""), EncryptString("City", "secret"));
    EXPECT_EQ(ReadStoredField(forms, "k", "f").del, "City");
    forms.WriteString("k", kCountKey, EncryptValue("5", ""));
    EXPECT_EQ(ReadCount(forms, "k", kCountKey), 5);
}

} // namespace
} // namespace ovra
