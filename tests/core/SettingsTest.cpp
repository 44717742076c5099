/*
 * Tests the registry-backed settings. String and integer reads fall back to built-in defaults
 * chosen by the exact value name. Writes create their keys, but are dropped without error where a
 * key is read-only or the registry is damaged. Band windows are stored under their handle, and
 * RunCoreStartup reads the install paths once. Each test gets its own TempRoot, which the
 * damaged-registry test fills with a junk registry.db.
 */
#include "core/Settings.h"

#include "core/OvraConst.h"
#include "core/StartupPaths.h"
#include "platform/registry/Registry.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ovra {
namespace {

constexpr RootKey kLM = RootKey::LocalMachine;

class SettingsTest : public ::testing::Test {
protected:
    test::TempRoot root;

    static RegKey Section(std::string_view name) {
        // Create opens or creates the section under SettingsKey. The optional is dereferenced
        // directly, so the tests rely on the create succeeding.
        return std::move(*RegKey::Create(kLM, std::string(SettingsKey) + "\\" + std::string(name)));
    }
};

TEST_F(SettingsTest, StringDefaultsFollowTheExactNameOnly) {
    Section("Common").WriteString("DllPath", "/opt/ovra/");
    // DllPath is stored before startup reads it, so the BackupPath default below is built from it.
    RunCoreStartup();
    Section("Common").WriteString("CurrentProfile", "");
    Section("Common").WriteString("lang", "");

    struct Case {
        const char* name;
        const char* section;
        const char* expected;
    };
    // A value stored empty gets the default just as a missing one does. Defaults match the name
    // with case, so "lang" gets none, while the registry itself matches names without case.
    const Case cases[] = {
        {"CurrentProfile", "Common", "Profiles"},   // stored empty
        {"CurrentProfile", "Profiles", "Profiles"}, // missing
        {"Lang", "Common", "English"},
        {"Lang", "Color", "English"}, // the default follows the name, not the section
        {"lang", "Common", ""},       // stored empty; defaults match with case
        {"LANG", "Nowhere", ""},
        {"BackupPath", "Common", "/opt/ovra/BackUp/"},
        {"Options", "Common", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegReadString(c.name, c.section), c.expected) << c.section << "\\" << c.name;

    Section("Common").WriteString("CurrentProfile", "Home");
    EXPECT_EQ(RegReadString("currentprofile", "common"), "Home") << "registry names match without case";
    EXPECT_FALSE(RegKeyExists(kLM, "Software\\OvraScribe\\Nowhere")) << "reads never create keys";
}

TEST_F(SettingsTest, IntegerDefaultsAndTheColourTable) {
    struct Case {
        const char* name;
        const char* section;
        int32_t expected;
    };
    // Colour defaults apply only in section "Color" and only to names in their exact case; any
    // other pair reads 0.
    const Case cases[] = {
        {"Linking Background", "Color", 0x00F0FFFB},
        {"QuickForms Background", "Color", 0x00F0FBFF},
        {"Filled Field", "Color", 14613728}, // RGB(224, 252, 222)
        {"Linked Field", "Color", 0x00FCE0DE},
        {"Drag&Drop Window", "Color", -16777192}, // system colour 24
        {"Filled Field", "Common", 0},            // the table serves "Color" only
        {"Filled Field", "color", 0},             // ... matched with case
        {"filled field", "Color", 0},
        {"Unknown", "Color", 0},
        {"AutoFill", "Common", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegReadInteger(c.name, c.section), c.expected) << c.section << "\\" << c.name;

    Section("Color").WriteInteger("Linked Field", 0);
    RegWriteInteger("Filled Field", 0x123456, "Color");
    RegWriteInteger("AutoFill", 1, "Common");
    // A stored integer 0 is kept, whereas a string stored empty falls back to its default.
    EXPECT_EQ(RegReadInteger("Linked Field", "Color"), 0) << "black as stored, not the default";
    EXPECT_EQ(RegReadInteger("Filled Field", "Color"), 0x123456);
    EXPECT_EQ(RegReadInteger("autofill", "Common"), 1);
    EXPECT_EQ(RegReadInteger("Linking Background", "Color"), 0x00F0FFFB) << "a missing value in an existing key";
}

TEST_F(SettingsTest, ValueOfAnotherTypeIsPassedOn) {
    RegWriteInteger("CurrentProfile", 5, "Common");
    RegWriteString("AutoFill", "1", "Common");
    // A value of the wrong type throws RegistryError instead of falling back to a default.
    EXPECT_THROW((void)RegReadString("CurrentProfile", "Common"), RegistryError);
    EXPECT_THROW((void)RegReadInteger("AutoFill", "Common"), RegistryError);
}

TEST_F(SettingsTest, WritesCreateKeysAndAreDroppedWhereTheyCannotGo) {
    RegWriteString("Lang", "Deutsch", "Common");
    EXPECT_EQ(RegReadString("Lang", "Common"), "Deutsch");

    // Once Common is read-only, the writes below are silently dropped: Lang keeps Deutsch, and
    // AutoFill still reads its default 0.
    RegSetReadOnly(kLM, "Software\\OvraScribe\\Common", true);
    RegWriteString("Lang",
                   "Fran\xE7"
                   "ais",
                   "Common");
    RegWriteInteger("AutoFill", 1, "Common");
    EXPECT_EQ(RegReadString("Lang", "Common"), "Deutsch");
    EXPECT_EQ(RegReadInteger("AutoFill", "Common"), 0);

    // With the parent key read-only, the Profiles section cannot be created.
    RegSetReadOnly(kLM, "Software\\OvraScribe", true);
    RegWriteString("Home", "", "Profiles"); // the key cannot be created
    EXPECT_FALSE(RegKeyExists(kLM, "Software\\OvraScribe\\Profiles"));
}

TEST_F(SettingsTest, DamagedRegistryGivesDefaultsAndDropsWrites) {
    // With 4096 junk bytes in registry.db, reads give defaults. Writes, band calls and startup
    // neither throw nor store any path.
    root.WriteFile("registry.db", std::string(4096, '\x01'));
    EXPECT_EQ(RegReadString("CurrentProfile", "Common"), "Profiles");
    EXPECT_EQ(RegReadInteger("Filled Field", "Color"), 14613728);
    EXPECT_NO_THROW(RegWriteString("Lang", "English", "Common"));
    EXPECT_NO_THROW(RegisterBandWindow(7, 1));
    EXPECT_NO_THROW(UnregisterBandWindow("7"));
    EXPECT_NO_THROW(RunCoreStartup());
    EXPECT_EQ(DllPath(), "");
}

TEST_F(SettingsTest, BandWindowsAreNamedByTheirUnsignedHandle) {
    // The handle is named as an unsigned decimal, so 0x80000000 becomes 2147483648 rather than a
    // negative number. Registering it again overwrites its value with 3 instead of adding a second
    // name.
    RegisterBandWindow(0x80000000u, 1);
    RegisterBandWindow(42, 2);
    RegisterBandWindow(0x80000000u, 3);
    auto band = Section("Band");
    EXPECT_EQ(band.GetValueNames(), (std::vector<std::string>{"2147483648", "42"}));
    EXPECT_EQ(band.ReadInteger("2147483648"), 3);

    UnregisterBandWindow("2147483648");
    UnregisterBandWindow("2147483648"); // gone already: nothing happens
    EXPECT_EQ(band.GetValueNames(), std::vector<std::string>{"42"});
}

TEST_F(SettingsTest, UnregisterNeverCreatesTheBandKey) {
    UnregisterBandWindow("1");
    EXPECT_FALSE(RegKeyExists(kLM, "Software\\OvraScribe\\Band"));
}

TEST_F(SettingsTest, StartupPathsAreTakenAsStoredAndFixedUntilTheNextStart) {
    // Without a DllPath both paths read empty, and no language list can be found.
    RunCoreStartup();
    EXPECT_EQ(DllPath(), "");
    EXPECT_EQ(ProfilesPath(), "");
    EXPECT_FALSE(LangAvailable()) << "an unregistered library has no languages";

    const std::string dll = root.Path() + "install/";
    // This test provides Lang/LangList.ini under the DllPath before startup, which is what makes
    // LangAvailable true here.
    root.WriteFile("install/Lang/LangList.ini", "[Languages]\r\n");
    Section("Common").WriteString("DllPath", dll);
    Section("Common").WriteString("ProfilesPath", dll + "Data"); // no trailing separator: used unchanged
    RunCoreStartup();
    EXPECT_EQ(DllPath(), dll);
    EXPECT_EQ(ProfilesPath(), dll + "Data");
    EXPECT_EQ(LangDir(), dll + "Lang/");
    EXPECT_TRUE(LangAvailable());

    // A changed value is picked up only by the next RunCoreStartup.
    Section("Common").WriteString("DllPath", "/elsewhere/");
    EXPECT_EQ(DllPath(), dll) << "read once per process";

    // An integer stored under DllPath is treated as a missing path, rather than throwing as
    // RegReadString does.
    Section("Common").WriteInteger("DllPath", 1);
    RunCoreStartup();
    EXPECT_EQ(DllPath(), "") << "a path of another type counts as missing";
    EXPECT_FALSE(LangAvailable());
}

TEST(OvraConstTest, ProductTexts) {
    EXPECT_EQ(OvraConst::ApplicationTitle, "OvraScribe");
    EXPECT_TRUE(OvraConst::AuthorLine.empty());
    EXPECT_TRUE(OvraConst::HomePage.ends_with('/'));
    EXPECT_TRUE(OvraConst::SupportMail.starts_with("mailto:"));
    EXPECT_TRUE(OvraConst::SupportMail.ends_with("?Subject=Support&Body="));
    EXPECT_EQ(OvraConst::AboutLineFlags, 63u);
}

} // namespace
} // namespace ovra
