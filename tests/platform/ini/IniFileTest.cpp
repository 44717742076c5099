/*
 * Checks the INI readers and writers against the exact bytes they leave on disk. The parameterized
 * IniFormTest runs each case twice, once with IniFile, which writes on every call, and once with
 * MemIniFile, where Flush must come after the writes and before Text reads the file back. TempRoot
 * gives each test a fresh folder. The plain TESTs cover what only one form does: whole-file
 * replacement and concurrent writes from two processes for IniFile, integer and boolean parsing
 * through a MemIniFile, and bulk text and Modify for MemIniFile.
 */
#include "platform/ini/IniFile.h"

#include "platform/fs/Files.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace ovra {
namespace {

using Names = std::vector<std::string>;

// Both forms behind one face: `Open` gives the object on the test file, `Flush` writes what a MemIniFile
// holds (a write-through file has written already).
struct IniForm {
    // The test-name generator at the instantiation uses this as the suffix of each generated test.
    const char* name;
    std::function<std::unique_ptr<CustomIniFile>(const std::string&)> open;
    std::function<void(CustomIniFile&)> flush;
};

const IniForm kWriteThrough{"IniFile", [](const std::string& f) { return std::make_unique<IniFile>(f); },
                            [](CustomIniFile&) {}};
// The cast in flush holds only because open for this form always builds a MemIniFile.
const IniForm kInMemory{"MemIniFile", [](const std::string& f) { return std::make_unique<MemIniFile>(f); },
                        [](CustomIniFile& ini) { static_cast<MemIniFile&>(ini).UpdateFile(); }};

class IniFormTest : public ::testing::TestWithParam<IniForm> {
protected:
    test::TempRoot root;
    // Declared after root, so it is initialized after it; the name is appended without a
    // separator, so Path() must end in one.
    std::string file = root.Path() + "test.ini";

    // Each call builds a new object that reads the file as it is now, which is how
    // MegabyteValueRoundTrips reads back what was flushed.
    std::unique_ptr<CustomIniFile> Open() const { return GetParam().open(file); }
    void Flush(CustomIniFile& ini) const { GetParam().flush(ini); }
    std::string Text() const { return ReadFileBytes(file); }
};

TEST_P(IniFormTest, NamesMatchWithoutCaseAndExistingEntriesKeepTheirLine) {
    root.WriteFile("test.ini", "[Sites]\r\nHome=1\r\nWork=2\r\n");
    auto ini = Open();
    EXPECT_EQ(ini->ReadString("SITES", "home", "none"), "1");
    // A key that is absent from an existing section gives the default.
    EXPECT_EQ(ini->ReadString("sites", "\xC4", "none"), "none");
    ini->WriteString("sites", "HOME", "3");
    ini->WriteString("Sites", "\xC4rger", "a"); // A-umlaut
    ini->WriteString("Sites", "\xE4RGER", "b"); // a-umlaut: the same key
    Flush(*ini);
    // Home keeps its line and its written case and only its value changes; the two spellings of
    // the new key make one line that keeps the first spelling and the last value, and every line
    // ends in CR LF.
    EXPECT_EQ(Text(), "[Sites]\r\nHome=3\r\nWork=2\r\n\xC4rger=b\r\n");
    EXPECT_TRUE(ini->ValueExists("SITES", "work"));
    EXPECT_TRUE(ini->SectionExists("sItEs"));
}

TEST_P(IniFormTest, NewKeysEndTheirSectionAndNewSectionsEndTheFile) {
    root.WriteFile("test.ini", "; head\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    auto ini = Open();
    ini->WriteString("a", "z", "3");
    ini->WriteString("C", "k", "v");
    ini->WriteString("B", "w", "4");
    Flush(*ini);
    // z lands after the last entry of A but before its blank line, the head comment stays, and the
    // unknown section C is added at the end.
    EXPECT_EQ(Text(), "; head\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\nw=4\r\n[C]\r\nk=v\r\n");
    EXPECT_EQ(ini->ReadSections(), (Names{"A", "B", "C"}));
    EXPECT_EQ(ini->ReadSection("a"), (Names{"x", "z"}));

    // With B erased, its header and entries go but the blank line before it stays, as the expected
    // text shows.
    ini->EraseSection("b");
    ini->DeleteKey("A", "X");
    Flush(*ini);
    EXPECT_EQ(Text(), "; head\r\n[A]\r\nz=3\r\n\r\n[C]\r\nk=v\r\n");
}

TEST_P(IniFormTest, LinesWithoutEqualsAreNoEntriesButStay) {
    // LF-only line ends read as well; a comment and a line without "=" are kept; a repeated key is ignored.
    root.WriteFile("test.ini", "[S]\njust text\n;a=comment\nk=v=w\n=empty name\nk=later\n[s]\nm=1\n");
    auto ini = Open();
    // Values split at the first "=", so "k=v=w" gives "v=w"; a name may be empty; the entries
    // under the repeated [s] header count as part of S.
    EXPECT_EQ(ini->ReadSectionValues("S"), (IniPairs{{"k", "v=w"}, {"", "empty name"}, {"m", "1"}}));
    EXPECT_EQ(ini->ReadSections(), Names{"S"}) << "a repeated section joins the first";
    ini->WriteString("S", "n", "2");
    Flush(*ini);
    // The new key follows m, the last line of the joined section, and the LF-only input comes back
    // with CR LF.
    EXPECT_EQ(Text(), "[S]\r\njust text\r\n;a=comment\r\nk=v=w\r\n=empty name\r\nk=later\r\nm=1\r\nn=2\r\n");
    ini->DeleteKey("S", "K");
    // Deleting the first k must not let the later k=later line take its place.
    EXPECT_FALSE(ini->ValueExists("S", "k")) << "the ignored repeat must not come to life";
}

TEST_P(IniFormTest, PageTextCannotAddEntriesAndReadsBackUnchanged) {
    // Each string goes into a section name, a key name and a value, with line breaks, brackets,
    // equals signs, a comment marker and percent sequences, so the writer has to encode them so
    // that each one reads back as exactly one entry.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"name\r\n[Evil]\r\nk", "v\r\nx=1"},
        {"a]b", "line\nbreak"},
        {"k=v", "=="},
        {"[Evil]", "x"},
        {" \t[Evil", "]"},
        {";comment", "y"},
        {"%0D%3D%25", "%0A%5D literal escapes"},
        {"tail\r", "\r"},
        {"%", "100%"},
    };
    for (const auto& [name, value] : hostile) {
        // A fresh object for each pair, so every write starts from the file as the last Flush left
        // it.
        auto ini = Open();
        ini->WriteString("Page " + name, name, value);
        Flush(*ini);
    }
    MemIniFile reread(file);
    // One section per pair proves that no text opened a section of its own.
    ASSERT_EQ(reread.ReadSections().size(), hostile.size());
    for (const auto& [name, value] : hostile) {
        EXPECT_EQ(reread.ReadSection("Page " + name), Names{name});
        EXPECT_EQ(reread.ReadString("Page " + name, name, "missing"), value) << name;
    }
    const std::string text = Text();
    // Every LF must follow a CR, so no raw line break from the stored text reached the file.
    for (size_t pos = text.find('\n'); pos != std::string::npos; pos = text.find('\n', pos + 1))
        EXPECT_EQ(text[pos - 1], '\r') << "only CR LF line ends";
}

TEST_P(IniFormTest, MegabyteValueRoundTrips) {
    // 1 MiB of 'x' with a high byte every 997 places: i = 0 gives 0x80 and i = 997 gives 0x80 + 97
    // = 0xE1.
    std::string big(1 << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 997)
        big[i] = static_cast<char>('\x80' + i % 100);
    auto ini = Open();
    ini->WriteString("Big", "v", big);
    // A key written after the large value shows that the value does not swallow the line that
    // follows it.
    ini->WriteString("Big", "after", "1");
    Flush(*ini);
    EXPECT_EQ(Open()->ReadString("big", "V", ""), big);
    EXPECT_EQ(Open()->ReadString("big", "after", ""), "1");
}

TEST_P(IniFormTest, WriteIntoMissingFolderNamesTheFile) {
    // Set before Open, so the object is made on a path in a folder that does not exist; the
    // failure may come from WriteString or from Flush, and both calls are inside the try.
    file = root.Path() + "missing/test.ini";
    try {
        auto ini = Open();
        ini->WriteString("S", "k", "v");
        Flush(*ini);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message must contain the full path, not just the folder or a bare system error.
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, IniFormTest, ::testing::Values(kWriteThrough, kInMemory),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileTest, WritesReplaceTheFileWhole) {
    test::TempRoot root;
    const std::string file = root.WriteFile("test.ini", "[S]\r\nk=old\r\n");
    // The hard link shares the file's contents, so a change made in place would show up in
    // before.ini as well.
    std::filesystem::create_hard_link(file, root.Path() + "before.ini");
    IniFile(file).WriteString("S", "k", "new");
    // The old file is untouched: the new content went to a new file renamed over it.
    EXPECT_EQ(ReadFileBytes(root.Path() + "before.ini"), "[S]\r\nk=old\r\n");
    EXPECT_EQ(ReadFileBytes(file), "[S]\r\nk=new\r\n");
    // Only the two files and a lock file may remain, so no temporary file is left behind.
    for (const std::string& name : ListDirectory(root.Path()))
        EXPECT_TRUE(name == "test.ini" || name == "before.ini" || name == "test.ini.lock") << name;
}

TEST(IniFileTest, TwoProcessesWritingAtOnceLoseNothing) {
    test::TempRoot root;
    const std::string file = root.Path() + "shared.ini";
    constexpr int kPerWriter = 150;
    auto writeMany = [&](const std::string& prefix) {
        IniFile ini(file);
        for (int i = 0; i < kPerWriter; ++i)
            ini.WriteInteger(i % 2 ? "Odd" : prefix, prefix + std::to_string(i), i);
    };
    ASSERT_TRUE(test::RunInChild([&] { writeMany("child"); }, [&] { writeMany("parent"); }));

    MemIniFile result(file);
    // Each writer puts its 75 odd keys into Odd, so 75 + 75 = 150 = kPerWriter keys appear only if
    // neither write was lost.
    EXPECT_EQ(result.ReadSection("Odd").size(), static_cast<size_t>(kPerWriter));
    for (const std::string prefix : {"child", "parent"})
        for (int i = 0; i < kPerWriter; ++i)
            EXPECT_EQ(result.ReadInteger(i % 2 ? "Odd" : prefix, prefix + std::to_string(i), -1), i);
}

TEST(IniFileTest, IntegerAndBooleanConversions) {
    // 99 is the default, so each case that expects 99 is one the parser rejects: a value past
    // INT32_MAX, a trailing space, empty text, a fraction, a double sign or a bare hex prefix;
    // leading spaces and both hex forms are accepted, and $FFFFFFFF wraps to -1.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},
        {"-7", -7},
        {"  12", 12},
        {"$1F", 31},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"12 ", 99},
        {"", 99},
        {"abc", 99},
        {"1.5", 99},
        {"--1", 99},
        {"0x", 99},
    };
    // Built from an empty name and empty text, so the object has no file behind it.
    auto ini = MemIniFile::FromText("", "");
    for (const auto& [text, expected] : cases) {
        ini.WriteString("N", "v", text);
        EXPECT_EQ(ini.ReadInteger("N", "v", 99), expected) << "'" << text << "'";
    }
    ini.WriteBool("B", "on", true);
    ini.WriteString("B", "zero", "0");
    ini.WriteString("B", "junk", "yes");
    EXPECT_TRUE(ini.ReadBool("B", "on", false));
    EXPECT_FALSE(ini.ReadBool("B", "zero", true));
    EXPECT_TRUE(ini.ReadBool("B", "junk", true)) << "text that is no number gives the default";
    // A key that is missing gives the default back.
    EXPECT_FALSE(ini.ReadBool("B", "missing", false));
}

TEST(MemIniFileTest, ManySectionsStayInOrderAndFindable) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "[Form" + std::to_string(i) + "]\r\nfield=" + std::to_string(i) + "\r\n";
    auto ini = MemIniFile::FromText("forms.ini", text);
    EXPECT_EQ(ini.ReadString("FORM9999", "FIELD", ""), "9999");
    ini.EraseSection("form5000");
    EXPECT_EQ(ini.ReadSections().size(), 9999u);
    // The sections after the erased one shift down, so index 5000 now holds Form5001.
    EXPECT_EQ(ini.ReadSections()[5000], "Form5001");
    EXPECT_EQ(ini.ToText().size(), text.size() - std::string("[Form5000]\r\nfield=5000\r\n").size());
    ini.Clear();
    EXPECT_TRUE(ini.ReadSections().empty());
}

TEST(MemIniFileTest, ModifyKeepsWhatOthersWroteSinceAnEarlierRead) {
    test::TempRoot root;
    const std::string file = root.Path() + "forms.ovf";
    IniFile(file).WriteString("form", "a.value", "1");
    MemIniFile early(file); // read before another window records a field
    IniFile(file).WriteString("form", "b.value", "2");
    // Modify passes the callback an object read from the file at call time, so b.value, written
    // after early was read, survives the write-back.
    MemIniFile::Modify(file, [](MemIniFile& fresh) { fresh.WriteString("form", "a.Del", "true"); });
    const IniFile now(file);
    EXPECT_EQ(now.ReadString("form", "b.value", ""), "2");
    EXPECT_EQ(now.ReadString("form", "a.Del", ""), "true");
    EXPECT_EQ(early.ReadString("form", "b.value", "none"), "none"); // the early copy is left as it was
}

} // namespace
} // namespace ovra
