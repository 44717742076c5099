// The language files we ship in resources/lang: complete, consistent between the languages, and in the form
// the readers expect (Windows-1252, CR LF).
#include "core/ProfileFormat.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <set>

namespace ovra {
namespace {

// Paths point into the source tree, so these tests check the files as shipped, not an installed
// copy.
std::string LangFile(const std::string& name) {
    return test::SourceDir() + "resources/lang/" + name;
}

// Splits only at CR LF, so a lone LF stays inside a line. A last line without CR LF is still kept,
// and a trailing CR LF adds no empty line because the loop stops once start reaches the end.
// Example: "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& name) {
    const std::string bytes = ReadFileBytes(LangFile(name));
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Base names of the list files; each has a .eng and a .ger file, and they are also the sections of
// LangList.ini that follow Lang and Profiles.
const char* const kLists[] = {"Title",    "Sex",      "BirthPlace",  "Language",        "Country",
                              "Industry", "CardType", "AccountType", "PasswordQuestion"};

// Checks every file in the folder byte by byte; ASSERT stops the whole test at the first bad byte.
TEST(LanguageFiles, EveryFileIsAnsiWithCrLf) {
    for (const std::string& name : ListDirectory(test::SourceDir() + "resources/lang")) {
        const std::string bytes = ReadFileBytes(LangFile(name));
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                // The i > 0 check keeps a LF at the very start of a file from reading before the
                // buffer.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << ": a line ends in LF alone";
            }
            ASSERT_NE(static_cast<unsigned char>(bytes[i]), 0xC3) << name << ": UTF-8, not Windows-1252";
        }
        EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
    }
}

TEST(LanguageFiles, LangListNamesExistingFilesForEveryLanguage) {
    const MemIniFile list(LangFile("LangList.ini"));
    std::vector<std::string> sections = {"Lang", "Profiles"};
    sections.insert(sections.end(), std::begin(kLists), std::end(kLists));
    // The section order is part of the check, not just the set of sections.
    EXPECT_EQ(list.ReadSections(), sections);
    for (const std::string& section : sections) {
        // Every section lists exactly English then German, in that order, and every file it names
        // must exist.
        EXPECT_EQ(list.ReadSection(section), (std::vector<std::string>{"English", "German"})) << section;
        for (const auto& [language, file] : list.ReadSectionValues(section))
            EXPECT_TRUE(FileExists(LangFile(file))) << section << ": " << file;
    }
}

TEST(LanguageFiles, GermanTranslatesEveryEnglishKey) {
    const MemIniFile english(LangFile("_English.ini"));
    const MemIniFile german(LangFile("_German.ini"));
    const std::vector<std::string> forms = {"AboutBox",       "PasswordForm", "PassGenForm", "VBandLinksForm",
                                            "VBandFormsForm", "ProfilesForm", "UserForm",    "ToolBandForm"};
    // Both files carry the same forms in the same order; within each form the key lists must match
    // exactly.
    EXPECT_EQ(english.ReadSections(), forms);
    EXPECT_EQ(german.ReadSections(), forms);
    for (const std::string& form : forms) {
        EXPECT_EQ(english.ReadSection(form), german.ReadSection(form)) << form;
        for (const auto& [key, value] : german.ReadSectionValues(form))
            EXPECT_FALSE(value.empty()) << form << "." << key;
    }
    // In ToolBandForm the keys are the English source texts that TranslateText looks up, so in the
    // English file each value repeats its key.
    for (const auto& [key, value] : english.ReadSectionValues("ToolBandForm"))
        EXPECT_EQ(key, value) << "English text=translation, in English the text itself";
}

TEST(LanguageFiles, EditorSectionCoversEveryDataFieldLabel) {
    const MemIniFile english(LangFile("_English.ini"));
    // Every section defined by ProfileSections needs a "ts<section>.Caption" tab entry, and every
    // key that is not Derived needs a "c<key>.Caption" entry in ProfilesForm.
    for (const ProfileSectionDef& section : ProfileSections()) {
        EXPECT_TRUE(english.ValueExists("ProfilesForm", "ts" + std::string(section.section) + ".Caption"));
        for (const ProfileKeyDef& key : section.keys)
            if (key.kind != ProfileFieldKind::Derived) {
                EXPECT_TRUE(english.ValueExists("ProfilesForm", "c" + std::string(key.key) + ".Caption")) << key.key;
            }
    }
}

TEST(LanguageFiles, ProfileCaptionsNameEveryProfileKey) {
    for (const char* file : {"Profile.eng", "Profile.ger"}) {
        const MemIniFile captions(LangFile(file));
        // Compared as raw bytes, so the German text has to be stored in the single-byte encoding
        // the files use.
        EXPECT_EQ(captions.ReadString("Summary", "FullName", ""),
                  file == std::string("Profile.eng") ? "Full Name" : "Vollst\xE4ndiger Name");
        for (const ProfileSectionDef& section : ProfileSections()) {
            // Each section needs a "Section" caption and a caption for every key; Derived keys are
            // included here, unlike in the editor check above.
            EXPECT_FALSE(captions.ReadString(section.section, "Section", "").empty()) << file << section.section;
            for (const ProfileKeyDef& key : section.keys)
                EXPECT_FALSE(captions.ReadString(section.section, key.key, "").empty()) << file << key.key;
        }
    }
}

TEST(LanguageFiles, ListsHaveTheSameEntriesInEveryLanguage) {
    for (const char* list : kLists) {
        const auto english = Lines(std::string(list) + ".eng");
        const auto german = Lines(std::string(list) + ".ger");
        // Only the counts are compared across languages, since the entries are translations;
        // German entries must also have no duplicates.
        EXPECT_EQ(english.size(), german.size()) << list;
        EXPECT_EQ(std::set<std::string>(german.begin(), german.end()).size(), german.size()) << list;
    }
    const auto countries = Lines("Country.eng");
    ASSERT_EQ(countries.size(), 238u);
    EXPECT_EQ(countries.front(), "Afghanistan");
    EXPECT_EQ(countries.back(), "Zimbabwe");
    // The birth place list is the country list, line for line.
    EXPECT_EQ(Lines("BirthPlace.eng"), countries);
    EXPECT_EQ(Lines("Industry.eng").size(), 32u);
    EXPECT_EQ(Lines("Title.eng"), (std::vector<std::string>{"Mr", "Mrs", "Ms", "Dr", "Prof", "Engr", "Lic"}));
}

} // namespace
} // namespace ovra
