// The editor's logic without a display: loading and saving through the tree, the password rules, the profile
// commands with their files, registry entries and notifications, and every command failing part-way.

#include "core/Settings.h"
#include "editor/ProfileMapping.h"
#include "engine/QuickFormsStore.h"
#include "platform/ini/IniFile.h"
#include "tests/editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace ovra {
namespace {

using test::Notice;

// Fixture joining gtest with the editor fixture, so each test drives `editor` against the fake
// installation `install` and reads back its files, registry values, notices and message boxes; the
// helpers below only read that state.
class ProfilesEditorTest : public ::testing::Test, public test::EditorFixture {
protected:
    // Profile A (current, with both quick-form files) and profile B, both registered and plain.
    void TwoProfiles() {
        // A gets a Personal section with two values; the date is read back by later loads, so it
        // must stay one the editor accepts.
        install.WriteProfile("A", {{"Personal", "FirstName", "Ann"}, {"Personal", "BirthDate", "05/03/1970"}});
        install.WriteProfile("B", {{"Personal", "FirstName", "Bob"}});
        // A's site file: one section per site, with its title, an empty icon and a form entry `f1`
        // whose value is reused verbatim as the section name in A.ovf.
        IniFile sites(install.DataDir() + "A.ovd");
        sites.WriteString("example.org", "ov_title", "Example");
        sites.WriteString("example.org", "ov_icon", "");
        sites.WriteString("example.org", "f1", "https://example.org/|/login");
        IniFile forms(install.DataDir() + "A.ovf");
        forms.WriteString("https://example.org/|/login", "user.value", "ann");
        // A value holding CR LF and " = ", so the lock and unlock round trip and the copies show
        // that such values survive byte for byte.
        forms.WriteString("https://example.org/|/login", "note.value", "line\r\nbreak = kept");
        // An empty value, which the lock test expects to become a 32-character cipher text.
        forms.WriteString("https://example.org/|/login", "empty.value", "");
        install.Register({"A", "B"});
        // A is made current last, so each test that calls Start opens with A selected.
        RegWriteString("CurrentProfile", "A", kSectionCommon);
    }

    // The profiles folder (lock files aside), the registry's list and the current profile.
    struct Snapshot {
        std::map<std::string, std::string> files;
        std::vector<std::string> registered;
        std::string current;
        // The defaulted comparison checks files, registry list and current name together, so one
        // EXPECT_EQ of two snapshots catches any change to any of them.
        bool operator==(const Snapshot&) const = default;
    };
    // Reads every file of the profiles folder into memory keyed by file name, so a snapshot
    // records content and not just existence.
    Snapshot Take() const {
        Snapshot s;
        for (const auto& entry : std::filesystem::directory_iterator(install.DataDir()))
            if (entry.path().extension() != ".lock")
                s.files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
        s.registered = install.Registered();
        // Sorted so that two snapshots compare equal whatever order the registry lists its names
        // in.
        std::sort(s.registered.begin(), s.registered.end());
        s.current = RegReadString("CurrentProfile", kSectionCommon);
        return s;
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (const TreeNode& node : editor.Nodes())
            out.push_back(node.caption);
        return out;
    }
    std::string SelectedCaption() const {
        return editor.Selected() ? editor.Nodes()[*editor.Selected()].caption : "<none>";
    }
};

TEST_F(ProfilesEditorTest, StartSelectsTheCurrentProfileAndAnEditIsSavedOnceWithItsNotification) {
    TwoProfiles();
    // Start opens the editor, which loads and selects the current profile, A.
    Start();
    // The root node "Profiles" comes first, then one node per registered profile.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Profiles", "A", "B"}));
    EXPECT_EQ(SelectedCaption(), "A");
    EXPECT_TRUE(editor.IsLoaded());
    EXPECT_EQ(editor.Values().Text("FirstName"), "Ann");
    // A fresh load leaves Save disabled until a field changes.
    EXPECT_FALSE(editor.SaveEnabled());
    EXPECT_TRUE(editor.Controls().fields);
    EXPECT_TRUE(install.notices.empty()) << "a plain profile loads without telling anyone";

    editor.EditText("FirstName", "Anna");
    EXPECT_TRUE(editor.SaveEnabled());
    // Leaving an edited profile saves it; the single notice {"A", ""} carries A's name because A
    // is current, and an empty password because A is plain.
    SelectProfile("B"); // saves A first
    EXPECT_NE(Read("A.ini").find("FirstName=Anna\r\n"), std::string::npos);
    EXPECT_EQ(install.notices, (std::vector<Notice>{{"A", ""}}));
    EXPECT_EQ(editor.Values().Text("FirstName"), "Bob");

    install.notices.clear();
    // Close writes only when something was edited, so no notice follows a close right after a
    // load.
    editor.Close();
    EXPECT_TRUE(install.notices.empty()) << "nothing edited, nothing saved";
    // Neither the root caption nor an empty name is a profile, so these saves do nothing and send
    // nothing.
    editor.SaveProfile("Profiles");
    editor.SaveProfile("");
    EXPECT_TRUE(install.notices.empty());
}

TEST_F(ProfilesEditorTest, LockedProfilesOpenWithTheCachedPasswordOnlyWhenItIsRight) {
    install.WriteProfile("Safe", {{"Personal", "FirstName", "Sue"}}, "right");
    install.Register({"Safe", "Other"});
    install.WriteProfile("Other", {});
    RegWriteString("CurrentProfile", "Safe", kSectionCommon);

    // A wrong password handed over: not loaded, asked for nothing, dropped from the cache, fields disabled.
    editor.Create(std::string("  Safe=wrong "));
    EXPECT_EQ(PwdCache().Lookup("Safe"), "wrong");
    // FirstActivation loads the current profile, Safe, trying the cached password instead of
    // asking.
    editor.FirstActivation();
    EXPECT_FALSE(editor.IsLoaded());
    EXPECT_TRUE(install.asked.empty());
    // The wrong password is dropped from the cache, so the next load of Safe has to ask.
    EXPECT_FALSE(PwdCache().Lookup("Safe"));
    EXPECT_FALSE(editor.Controls().fields);
    EXPECT_FALSE(editor.Controls().profileCommands);
    EXPECT_TRUE(editor.Controls().newCommand);
    EXPECT_EQ(editor.BannerName(), "Safe");
    editor.EditText("FirstName", "typed while not loaded");
    EXPECT_FALSE(editor.SaveEnabled()) << "the interrupted load leaves edits unable to enable Save";

    // The next load asks; the right password opens it, caches it and, for the current profile, tells the windows.
    SelectProfile("Other");
    // The queued answer is what the next password prompt returns.
    install.answers = {std::string("right")};
    SelectProfile("Safe");
    EXPECT_EQ(install.asked, (std::vector<std::string>{"Safe"}));
    EXPECT_TRUE(editor.IsLoaded());
    EXPECT_EQ(editor.Values().Text("FirstName"), "Sue");
    // NodeImage::Opened marks a locked profile that is open in the editor.
    EXPECT_EQ(editor.Nodes()[*editor.Selected()].image, NodeImage::Opened);
    // Safe is current, so the notice carries its password as well as its name.
    EXPECT_EQ(install.notices, (std::vector<Notice>{{"Safe", "right"}}));

    // Its save stays enciphered under the same password.
    editor.EditText("LastName", "Smith");
    editor.SaveSelected();
    MemIniFile file(install.FileOf("Safe"));
    // The new value is stored enciphered under the password the profile was opened with.
    EXPECT_EQ(DecryptString(file.ReadString("Personal", "LastName", ""), "right"), "Smith");
    EXPECT_EQ(file.ReadString("OvraScribe", "Encrypted", ""), "1");
    EXPECT_EQ(install.notices.back(), (Notice{"Safe", "right"}));
}

TEST_F(ProfilesEditorTest, AProfileWithABadDateIsShownAsFarAsItReadsAndNeverSaved) {
    // A date field that does not parse; FirstName comes before it in the file.
    install.WriteRaw("Bad", "[Personal]\r\nFirstName=Ann\r\nBirthDate=yesterday\r\n");
    install.Register({"Bad"});
    editor.Create(std::nullopt);
    // The load stops at the bad value with ProfileValueError, leaving what it read so far in the
    // fields.
    EXPECT_THROW(editor.FirstActivation(), ProfileValueError);
    EXPECT_FALSE(editor.IsLoaded());
    // The loading flag is cleared even though the load threw.
    EXPECT_FALSE(editor.ProfileLoading());
    EXPECT_EQ(editor.Values().Text("FirstName"), "Ann");
    editor.EditText("FirstName", "Changed");
    editor.Close();
    // Edits to a profile that did not load are never written, so Close leaves the file byte for
    // byte.
    EXPECT_EQ(Read("Bad.ini"), "[Personal]\r\nFirstName=Ann\r\nBirthDate=yesterday\r\n");
    EXPECT_THROW(editor.Lock(), std::runtime_error) << "a profile that did not load cannot be locked";
}

TEST_F(ProfilesEditorTest, AClickBesideEveryNodeDisablesTheCommandsAndKeepsTheProfileShown) {
    TwoProfiles();
    Start();
    editor.EditText("City", "Bath");
    // Selecting nothing stands for a click beside every node.
    editor.Select(std::nullopt);
    EXPECT_FALSE(editor.Controls().newCommand);
    EXPECT_FALSE(editor.Controls().profileCommands);
    EXPECT_TRUE(editor.Controls().fields) << "the fields keep their state";
    EXPECT_TRUE(editor.IsLoaded());
    EXPECT_EQ(editor.LoadedName(), "A");
    // Yes is queued, yet the disabled Delete shows no question and deletes nothing.
    boxes.Answer(MsgResult::Yes);
    editor.Delete();
    EXPECT_TRUE(boxes.Shown().empty()) << "a disabled command does nothing";
    // The profile still loaded (A) is saved when B is selected, even though its node was no longer
    // selected.
    SelectProfile("B"); // the edits of A are saved on the way
    EXPECT_NE(Read("A.ini").find("City=Bath\r\n"), std::string::npos);
}

TEST_F(ProfilesEditorTest, TheOnlyRegisteredProfileBecomesCurrentOnce) {
    install.WriteProfile("Solo", {});
    install.Register({"Solo"});
    // With exactly one registered profile and no current one, listing the profiles makes it
    // current and sends one notice with an empty name and password.
    EXPECT_EQ(editor.GetProfileList(), (std::vector<std::string>{"Solo"}));
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Solo");
    EXPECT_EQ(install.notices, (std::vector<Notice>{{"", ""}}));
    // A second call finds "Solo" already current and sends nothing.
    EXPECT_EQ(editor.GetProfileCount(), 1u);
    EXPECT_EQ(install.notices.size(), 1u) << "already current: no second notification";
}

TEST_F(ProfilesEditorTest, NewCreatesFromTheTemplateOrTakesOverAnUnregisteredFile) {
    install.WriteRaw("Kept", "[Personal]\r\nFirstName=Kay\r\n");
    Start();
    // Answers for three name dialogs in order: an empty name, an empty name again, and the name of
    // a file that exists but is not registered.
    view.names = {std::string(""), std::string(""), std::string("Kept")};
    editor.New();
    // An empty name falls back to "Default", created from the template and registered.
    EXPECT_EQ(SelectedCaption(), "Default");
    EXPECT_TRUE(editor.IsLoaded());
    EXPECT_EQ(Read("Default.ini"), DefaultProfileTemplate());
    EXPECT_EQ(install.Registered(), (std::vector<std::string>{"Default"}));
    // New sends an empty notice for the changed list, not the new profile's name.
    EXPECT_EQ(install.notices.back(), (Notice{"", ""}));
    const auto noticesAfterFirst = install.notices.size();
    editor.New(); // the empty name again: selects "Default", creates nothing
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Profiles", "Default"}));
    EXPECT_EQ(install.notices.size(), noticesAfterFirst);
    // "Kept" has a file but no registry entry: New registers it and loads it unchanged instead of
    // writing the template over it.
    editor.New();
    EXPECT_EQ(Read("Kept.ini"), "[Personal]\r\nFirstName=Kay\r\n");
    EXPECT_EQ(editor.Values().Text("FirstName"), "Kay");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Profiles", "Default", "Kept"}));
}

TEST_F(ProfilesEditorTest, DeleteRemovesEveryFileAndMovesTheCurrentProfile) {
    TwoProfiles();
    Start();
    editor.EditText("FirstName", "unsaved");
    // The first confirmation is answered No, so A and its unsaved edit stay.
    boxes.Answer(MsgResult::No);
    editor.Delete();
    EXPECT_TRUE(Exists("A.ini"));
    editor.Delete(); // the next answer is Yes
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // The question shows the name in quotes, with a space before the question mark.
    EXPECT_EQ(boxes.Shown()[1].text, "Delete profile \"A\" ?");
    EXPECT_EQ(boxes.Shown()[1].caption, "Profiles Editor");
    for (const char* file : {"A.ini", "A.ovd", "A.ovf"})
        EXPECT_FALSE(Exists(file)) << file << " after the delete, its unsaved edits dropped";
    EXPECT_EQ(install.Registered(), (std::vector<std::string>{"B"}));
    // Deleting the current profile makes the one profile left current, with an empty notice.
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "B") << "the one remaining profile";
    EXPECT_EQ(install.notices, (std::vector<Notice>{{"", ""}}));
    EXPECT_EQ(SelectedCaption(), "B");

    install.notices.clear();
    // Deleting the last profile leaves only the root selected, and the root caption is written as
    // the current profile.
    editor.Delete();
    EXPECT_EQ(SelectedCaption(), "Profiles");
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Profiles");
    EXPECT_EQ(install.notices, (std::vector<Notice>{{"", ""}}));
    EXPECT_FALSE(editor.Controls().profileCommands);
}

TEST_F(ProfilesEditorTest, DeleteBesideTheCurrentProfileTellsNoOne) {
    TwoProfiles();
    Start();
    SelectProfile("B");
    // B is not current, so its deletion sends no notice and A stays current.
    editor.Delete();
    EXPECT_TRUE(install.notices.empty());
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "A");
}

TEST_F(ProfilesEditorTest, CopyAndRenameCarryAllThreeFilesAndTheCurrentProfile) {
    TwoProfiles();
    Start();
    const Snapshot before = Take();
    view.names = {std::string("C")};
    // Copy duplicates all three of A's files under the new name C and selects the copy.
    editor.Copy();
    EXPECT_EQ(SelectedCaption(), "C");
    for (const char* ext : {".ini", ".ovd", ".ovf"})
        EXPECT_EQ(Read(std::string("C") + ext), Read(std::string("A") + ext)) << ext;
    EXPECT_EQ(install.notices.back(), (Notice{"", ""}));

    SelectProfile("B");
    view.names = {std::string("D")};
    // A profile without site or form files copies to just an .ini.
    editor.Copy(); // B has no quick-form files
    EXPECT_TRUE(Exists("D.ini"));
    EXPECT_FALSE(Exists("D.ovd"));
    EXPECT_FALSE(Exists("D.ovf"));

    SelectProfile("A");
    // The unsaved edit is saved before the files move, so Z.ini carries it.
    editor.EditText("LastName", "Lee"); // unsaved: goes with the rename
    view.names = {std::string("Z")};
    editor.Rename();
    // The name dialog opens filled with the profile's present name.
    EXPECT_EQ(view.shownName, "A") << "the dialog shows the current name";
    EXPECT_EQ(SelectedCaption(), "Z");
    EXPECT_EQ(Read("Z.ovf"), before.files.at("A.ovf"));
    EXPECT_NE(Read("Z.ini").find("LastName=Lee\r\n"), std::string::npos);
    for (const char* file : {"A.ini", "A.ovd", "A.ovf"})
        EXPECT_FALSE(Exists(file)) << file;
    // A was current, so the current profile follows it to Z.
    EXPECT_EQ(RegReadString("CurrentProfile", kSectionCommon), "Z");
    auto registered = install.Registered();
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, (std::vector<std::string>{"B", "C", "D", "Z"}));

    // A rename to a used name, or to another case of the same name, is refused without a word.
    for (const char* used : {"b", "z", "Profiles", ""}) {
        view.names = {std::string(used)};
        editor.Rename();
    }
    EXPECT_EQ(SelectedCaption(), "Z");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ProfilesEditorTest, LockThenUnlockRestoresEveryFileByteForByte) {
    TwoProfiles();
    Start();
    const Snapshot before = Take();
    // The password the lock dialog returns.
    install.answers = {std::string("pw")};
    // On a plain profile Lock enciphers it, caches the password and, A being current, sends it in
    // a notice.
    editor.Lock();
    EXPECT_TRUE(editor.IsLocked());
    EXPECT_EQ(editor.Nodes()[*editor.Selected()].image, NodeImage::Opened);
    EXPECT_EQ(PwdCache().Lookup("A"), "pw");
    EXPECT_EQ(install.notices.back(), (Notice{"A", "pw"}));
    MemIniFile forms(install.DataDir() + "A.ovf");
    // Even an empty value becomes 32 characters of cipher text, so a locked file does not show
    // which fields are empty.
    EXPECT_EQ(forms.ReadString("https://example.org/|/login", "empty.value", "").size(), 32u);
    EXPECT_EQ(DecryptString(forms.ReadString("https://example.org/|/login", "note.value", ""), "pw"),
              "line\r\nbreak = kept");
    MemIniFile profile(install.FileOf("A"));
    EXPECT_EQ(profile.ReadString("OvraScribe", "Encrypted", ""), "1");
    EXPECT_EQ(DecryptString(profile.ReadString("Personal", "FirstName", ""), "pw"), "Ann");
    EXPECT_EQ(profile.ReadString("Personal", "MiddleName", "").size(), 32u) << "empty values are enciphered too";

    // On a locked profile Lock unlocks it, using the cached password.
    editor.Lock(); // unlocks with the password it was opened with, asking nothing
    EXPECT_EQ(install.asked.size(), 1u);
    EXPECT_FALSE(editor.IsLocked());
    EXPECT_EQ(install.notices.back(), (Notice{"A", "pw"})) << "the cache keeps the former password";
    const Snapshot after = Take();
    // Site and form files come back byte for byte; the profile file is checked by its values
    // instead.
    EXPECT_EQ(after.files.at("A.ovd"), before.files.at("A.ovd"));
    EXPECT_EQ(after.files.at("A.ovf"), before.files.at("A.ovf"));
    MemIniFile unlocked(install.FileOf("A"));
    EXPECT_EQ(unlocked.ReadString("OvraScribe", "Encrypted", ""), "0");
    // The default "x" shows the key is still present, with an empty value, after the unlock.
    EXPECT_EQ(unlocked.ReadString("OvraScribe", "Value", "x"), "");
    EXPECT_EQ(unlocked.ReadString("Personal", "FirstName", ""), "Ann");

    // A cancelled password prompt: the profile stays plain and the snapshot equals the one taken
    // after the unlock.
    install.answers = {std::nullopt};
    editor.Lock(); // cancelled: nothing changes
    EXPECT_EQ(Take(), after);
}

TEST_F(ProfilesEditorTest, SetActiveNamesTheProfileWithoutItsPassword) {
    TwoProfiles();
    Start();
    SelectProfile("B");
    EXPECT_FALSE(editor.SelectedIsCurrent());
    // SetActive makes the selected profile current and sends its name with an empty password.
    editor.SetActive();
    EXPECT_TRUE(editor.SelectedIsCurrent());
    EXPECT_EQ(install.notices, (std::vector<Notice>{{"B", ""}}));
}

TEST_F(ProfilesEditorTest, ACommandThatFailsPartWayLeavesEverythingAsItWas) {
    using Step = std::function<void(test::EditorFixture&)>;
    // A command to run, the file whose write the fake file layer fails (empty for none) and an
    // optional step run before Start to plant extra files.
    struct Case {
        const char* command;
        const char* failOn;
        Step run;
        Step prepare = {};
    };
    // Builds a step that queues `typed` as the answer of the next name dialog.
    const auto name = [](const char* typed) { return [typed](auto& f) { f.view.names = {std::string(typed)}; }; };
    const Case cases[] = {
        {"new", "N.ini",
         [&](auto& f) {
             name("N")(f);
             f.editor.New();
         }},
        {"new with '='", "",
         [&](auto& f) {
             name("N=1")(f);
             f.editor.New();
         }},
        {"new outside the folder", "",
         [&](auto& f) {
             name("../N")(f);
             f.editor.New();
         }},
        {"delete", "A.ini", [](auto& f) { f.editor.Delete(); }},
        {"copy", "C.ovf",
         [&](auto& f) {
             name("C")(f);
             f.editor.Copy();
         }},
        {"copy over an unregistered file", "C.ovd",
         [&](auto& f) {
             name("C")(f);
             f.editor.Copy();
         },
         [](auto& f) { f.Write("C.ini", "[Personal]\r\nFirstName=Old\r\n"); }},
        {"rename", "R.ovf",
         [&](auto& f) {
             name("R")(f);
             f.editor.Rename();
         }},
        {"rename onto an unregistered file", "",
         [&](auto& f) {
             name("R")(f);
             f.editor.Rename();
         },
         [](auto& f) { f.Write("R.ovd", "[x]\r\n"); }},
        {"lock, profile file", "A.ini",
         [](auto& f) {
             f.install.answers = {std::string("pw")};
             f.editor.Lock();
         }},
        {"lock, forms file", "A.ovf",
         [](auto& f) {
             f.install.answers = {std::string("pw")};
             f.editor.Lock();
         }},
        {"save", "A.ini",
         [](auto& f) {
             f.editor.EditText("City", "Bath");
             f.editor.SaveSelected();
         }},
    };
    // Each case starts from a clean folder and an empty registry list, so one case's leftovers
    // cannot hide another's failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::filesystem::remove_all(install.DataDir());
        std::filesystem::create_directories(install.DataDir());
        RegDeleteKeyTree(RootKey::LocalMachine, "Software\\OvraScribe\\Profiles");
        TwoProfiles();
        if (c.prepare)
            c.prepare(*this);
        Start();
        const Snapshot before = Take();
        const auto nodes = Captions();
        install.notices.clear();
        // The failure is armed only while the command runs, so the Take() snapshots around it read
        // freely.
        files.failOn = c.failOn;
        std::string message;
        try {
            c.run(*this);
        } catch (const std::exception& error) {
            message = error.what();
        }
        files.failOn = "";
        // The expected message: an armed failure reports "injected failure"; with none, a rename
        // onto an existing unregistered file reports "File exists", and a name with "=" or a path
        // in it is "refused". For example "rename onto an unregistered file" has failOn "" and
        // starts with "rename", so it expects "File exists".
        const char* reason = c.failOn[0]                                    ? "injected failure"
                             : std::string(c.command).starts_with("rename") ? "File exists"
                                                                            : "refused";
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        // Every failed command must roll back all three files, the registry list, the current
        // profile, the tree and the selection, and send no notice.
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(Captions(), nodes);
        EXPECT_TRUE(install.notices.empty());
        EXPECT_EQ(SelectedCaption(), "A");
    }
}

} // namespace
} // namespace ovra
