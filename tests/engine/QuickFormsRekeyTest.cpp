// Re-encrypting a quick-form file's text as a whole: every value under the new key and back byte for byte,
// names untouched, and a value too long to encipher refused rather than cut.

#include "engine/QuickFormsRekey.h"
#include "core/RC6.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(QuickFormsRekeyTest, LockedThenUnlockedEveryByteComesBack) {
    MemIniFile plain = MemIniFile::FromText("forms", "");
    plain.WriteString("https://example.org/|/go", "note.value", "two\r\nlines = %0D");
    plain.WriteString("https://example.org/|/go", "user.name", "FirstName");
    plain.WriteString("Example [site]", "ov_icon", "");
    const std::string text = plain.ToText();
    const std::string locked = RekeyIniText("forms", text, "", "pw");
    const MemIniFile lockedIni = MemIniFile::FromText("forms", locked);
    EXPECT_EQ(DecryptString(lockedIni.ReadString("https://example.org/|/go", "note.value", ""), "pw"),
              "two\r\nlines = %0D");
    EXPECT_EQ(lockedIni.ReadString("Example [site]", "ov_icon", "").size(), 32u);
    EXPECT_EQ(lockedIni.ReadSections(), plain.ReadSections());
    EXPECT_EQ(RekeyIniText("forms", RekeyIniText("forms", locked, "pw", "other"), "other", ""), text);
}

TEST(QuickFormsRekeyTest, AValueTooLongToEncipherIsRefusedWithItsPlace) {
    MemIniFile plain = MemIniFile::FromText("forms", "");
    plain.WriteString("s", "long", std::string(kMaxEncryptedTextLength + 1, 'x'));
    try {
        (void)RekeyIniText("forms", plain.ToText(), "", "pw");
        ADD_FAILURE() << "a value too long to encipher was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("[s] long"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace ovra
