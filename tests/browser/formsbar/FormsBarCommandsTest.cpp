// The QuickForms bar's commands on plain and locked profiles: delete, rename, reset, repair, disable, copy and
// move with re-encryption, print, the menu, and a notification that arrives while a command's box is open.

#include "tests/browser/formsbar/FormsBarFixture.h"

#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/Settings.h"
#include "tests/fixtures/ScriptSamples.h"

namespace ovra::test {
namespace {

// Each test runs twice through the bool parameter: false keeps Home plain and true locks it with
// the fixture's password, so every value written through WriteHome and read back through HomeValue
// passes through that profile's encryption.
class FormsBarCommandsTest : public FormsBarFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Vault is a third profile locked with "vpw". Registering it with Home and Work gives the
    // profile menu two targets, one plain (Work) and one locked (Vault), for the copy and move
    // tests.
    FormsBarCommandsTest() : FormsBarFixture(GetParam()) {
        install.WriteProfile("Vault", {{"Personal", "UserID", "v"}}, "vpw");
        install.Register({"Home", "Work", "Vault"});
        WriteHome(SampleSites(), SampleForms());
        // The tree is built from the files just written, and high.example is expanded so that its
        // forms can be selected by their text.
        form->BuildTree();
        form->Tree().Expand(Node("high.example"));
        // Another window's bar of the same profile, which follows what this one changes.
        other = std::make_unique<TVBandFormsForm>(otherView);
        other->BandVisible = true;
        other->BuildTree();
        other->Tree().Expand(other->FindNodeByKey("high.example", true));
        // Both band windows are registered so that changes made in one bar are passed on to the
        // other. The destructor unregisters them by the same handles, written as text.
        RegisterBandWindow(form->Handle(), 3);
        RegisterBandWindow(other->Handle(), 3);
    }
    ~FormsBarCommandsTest() override {
        UnregisterBandWindow(std::to_string(form->Handle()));
        UnregisterBandWindow(std::to_string(other->Handle()));
    }

    [[nodiscard]] std::vector<std::string> Sections(const std::string& file) const {
        return MemIniFile(file).ReadSections();
    }
    [[nodiscard]] std::vector<std::string> Keys(const std::string& file, const std::string& section) const {
        return MemIniFile(file).ReadSection(section);
    }
    // FindNodeByKey's pointer result is turned into a bool, so this only asks whether other has
    // any node for the key.
    [[nodiscard]] bool OtherShows(const std::string& key) const { return other->FindNodeByKey(key, false); }

    // Queued answers for message boxes and input boxes, consumed in order, and a record of each
    // box that was shown.
    FakeMessageBoxes boxes;
    FakeInputBoxes inputs;
    FakeBarView otherView;
    std::unique_ptr<TVBandFormsForm> other;
};

// The instances are named Plain and Locked after the parameter, so a failure names the profile
// mode it ran in.
INSTANTIATE_TEST_SUITE_P(PlainAndLocked, FormsBarCommandsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Locked" : "Plain"; });

// The first delete is answered No and must leave everything in place. The second has no queued
// answer and goes ahead, so exactly two confirmations are expected.
TEST_P(FormsBarCommandsTest, DeletingASiteRemovesItsFormsAndKeepsItsIcon) {
    ForceDirectories(IconFolder());
    WriteFileAtomic(IconFolder() + "high.example.ico", "icon");
    Select("high.example");
    boxes.Answer(MsgResult::No);
    form->actDeleteExecute();
    EXPECT_TRUE(OtherShows("high.example"));
    Select("high.example");
    form->actDeleteExecute();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Delete \"high.example\" ?");
    EXPECT_EQ(boxes.Shown()[0].caption, "OvraScribe");
    EXPECT_EQ(boxes.Shown()[0].buttons, MsgButtons::YesNo);
    // Only high.example's section goes from the sites file, and only its two stored forms go from
    // the forms file. Its third entry, "gone", never had a section of its own.
    EXPECT_EQ(Sections(SitesFileName("Home")), (std::vector<std::string>{"low.example", "_"}));
    EXPECT_EQ(Sections(FormsFileName("Home")),
              (std::vector<std::string>{"http://low.example|/in", "file:///home/a/form.htm|/local"}));
    EXPECT_TRUE(FileExists(IconFolder() + "high.example.ico"));
    EXPECT_EQ(form->FindNodeByKey("high.example", true), nullptr);
    EXPECT_FALSE(OtherShows("high.example"));
}

// Deleting the form removes only its f1 entry from the "_" site. The site's four ov_ keys stay,
// and the forms file keeps 3 of its 4 sections.
TEST_P(FormsBarCommandsTest, DeletingALocalFormRemovesItsEntryFromTheLocalSite) {
    Select("Local");
    form->actDeleteExecute();
    EXPECT_EQ(Keys(SitesFileName("Home"), "_"),
              (std::vector<std::string>{"ov_title", "ov_icon", "ov_count", "ov_disabled"}));
    EXPECT_EQ(Sections(FormsFileName("Home")).size(), 3u);
    EXPECT_FALSE(OtherShows("file:///home/a/form.htm|/local"));
}

// The field "login" owns only keys of the form "login.<attribute>", and that includes "login.Del"
// with its capital letter. "login.x.*", "log.value" and "x.login.value" share the prefix or the
// text but belong to other fields, so they must survive.
TEST_P(FormsBarCommandsTest, DeletingAFieldRemovesAllItsEntriesAndNoOtherFields) {
    const std::string key = "http://x.example|/f";
    WriteHome({{"x.example", {{"f1", key}}}}, {{key,
                                                {{"login.type", "text"},
                                                 {"login.value", "a"},
                                                 {"login.name", "UserID"},
                                                 {"login.Del", "true"},
                                                 {"login.x.type", "text"},
                                                 {"login.x.value", "b"},
                                                 {"log.value", "c"},
                                                 {"x.login.value", "d"}}}});
    form->BuildTree();
    form->Tree().Expand(Node("x.example"));
    Select("login");
    form->actDeleteExecute();
    EXPECT_EQ(Keys(FormsFileName("Home"), key),
              (std::vector<std::string>{"login.x.type", "login.x.value", "log.value", "x.login.value"}));
    // The form has no title, so its node shows its key. Each remaining field shows its value after
    // "=".
    EXPECT_EQ(Dump(), "x.example #0\n"
                      "  http://x.example|/f #3\n"
                      "    log #4 =c\n"
                      "    login.x #4 =b\n"
                      "    x.login #4 =d\n");
}

// The three answers are an unchanged title, a title of blanks only, and a cancel. None of them may
// write, so the stored title is still "Low" after three runs.
TEST_P(FormsBarCommandsTest, RenamingWritesTheTitleAndTellsTheOtherBars) {
    Select("Low");
    inputs.Answer("Low"); // unchanged
    inputs.Answer("   "); // blanks only
    inputs.Answer(std::nullopt);
    for (int i = 0; i < 3; ++i)
        form->actRenameExecute();
    EXPECT_EQ(HomeValue(true, "low.example", "ov_title"), "Low");
    // Blanks around a real title are kept as typed, both in the file and on the nodes of both
    // bars.
    inputs.Answer(" Lower ");
    form->actRenameExecute();
    ASSERT_EQ(inputs.Shown().size(), 4u);
    EXPECT_EQ(inputs.Shown()[0].caption, "OvraScribe");
    EXPECT_EQ(inputs.Shown()[0].prompt, "Rename");
    EXPECT_EQ(inputs.Shown()[0].initial, "Low");
    EXPECT_EQ(HomeValue(true, "low.example", "ov_title"), " Lower ");
    EXPECT_EQ(Node(" Lower ")->Text(), " Lower ");
    EXPECT_EQ(other->FindNodeByKey("low.example", true)->Text(), " Lower ");

    // A renamed form is still deleted by its entry.
    Select("Log in");
    // The form is renamed, and then deleted by its new node text. The delete still removes its f1
    // entry from high.example, leaving f2 and f3, because the entry is matched by the form's key
    // and not its title.
    inputs.Answer("Members");
    form->actRenameExecute();
    EXPECT_EQ(HomeValue(false, "http://high.example/a|/login", "ov_title"), "Members");
    EXPECT_EQ(other->FindNodeByKey("http://high.example/a|/login", false)->Text(), "Members");
    Select("Members");
    form->actDeleteExecute();
    EXPECT_EQ(Keys(SitesFileName("Home"), "high.example"),
              (std::vector<std::string>{"ov_title", "ov_icon", "ov_count", "ov_disabled", "f2", "f3"}));
}

// A title in another script comes from the box as the system keeps such text ("&#N;", platform/ui/qt shows and
// reads the characters): it is stored so, and reaches the other bars whole; one too long for the notification
// is cut there after a whole character, never inside one.
TEST_P(FormsBarCommandsTest, ATitleInAnotherScriptReachesTheOtherBarsInWholeCharacters) {
    // Each "&#1046;" reference is 7 bytes, so 40 of them make 280. The other bar gets the first 36
    // * 7 = 252 bytes, which is 36 whole references. substr leaves any title of 252 bytes or fewer
    // unchanged.
    std::string longTitle;
    for (int i = 0; i < 40; ++i)
        longTitle += "&#1046;"; // 280 bytes
    std::vector<std::string> titles{longTitle};
    for (const test::ScriptSample& sample : test::kScriptSamples)
        titles.emplace_back(sample.stored);
    for (const std::string& title : titles) {
        // The site is selected by key because its node text changes with each title.
        form->Tree().Select(form->FindNodeByKey("low.example", true));
        inputs.Answer(title);
        form->actRenameExecute();
        EXPECT_EQ(HomeValue(true, "low.example", "ov_title"), title);
        EXPECT_EQ(form->FindNodeByKey("low.example", true)->Text(), title);
        EXPECT_EQ(other->FindNodeByKey("low.example", true)->Text(), title.substr(0, 36 * 7));
    }
}

TEST_P(FormsBarCommandsTest, ANotificationWhileTheRenameBoxIsOpenLeavesNoDeletedNodeBehind) {
    Select("Low");
    // The callback runs while the rename box is open and deletes low.example through a
    // notification. The node must then stay gone after the box closes. The rename still writes the
    // new title to the file.
    inputs.WhileOpen([this] { Send1004(QuickFormsOp::qfDeleteSite, "low.example", ""); });
    inputs.Answer("Lower");
    form->actRenameExecute();
    EXPECT_EQ(form->FindNodeByKey("low.example", true), nullptr);
    EXPECT_EQ(HomeValue(true, "low.example", "ov_title"), "Lower");
}

TEST_P(FormsBarCommandsTest, ResetRepairAndDisableWriteThroughTheProfilesEncryption) {
    ForceDirectories(IconFolder());
    // The icon file must exist so that repairing high.example can be seen to delete it.
    WriteFileAtomic(IconFolder() + "high.example.ico", std::string("\0\0\1\0\1\0", 6));
    const std::string outside = install.Root().WriteFile("inst/x.ini", "keep");
    auto sites = SampleSites();
    // sites[1] is high.example and sites[0] is low.example, and entries[1] is ov_icon in both.
    // Low's icon name points one folder up, at the file written just before.
    sites[1].entries[1].second = "high.example.ico";
    sites[0].entries[1].second = "../x.ini";
    WriteHome(sites, SampleForms());
    form->BuildTree();

    Select("high.example");
    // Resetting high.example sets its count and both of its stored forms' counts to "0", and
    // leaves low.example's form at "1". Low then sorts to index 0.
    form->actResetRatingExecute();
    EXPECT_EQ(HomeValue(true, "high.example", "ov_count"), "0");
    EXPECT_EQ(HomeValue(false, "http://high.example/a|/login", "ov_count"), "0");
    EXPECT_EQ(HomeValue(false, "http://high.example/b|/search", "ov_count"), "0");
    EXPECT_EQ(HomeValue(false, "http://low.example|/in", "ov_count"), "1");
    EXPECT_EQ(Node("Low")->Index(), 0) << "the site is read again with its new rating";

    Select("high.example");
    form->actRepairIconExecute();
    EXPECT_FALSE(FileExists(IconFolder() + "high.example.ico"));
    EXPECT_EQ(HomeValue(true, "high.example", "ov_icon"), "");
    // The ov_icon key is cleared but not removed. The default "?" is returned only when the key is
    // missing.
    EXPECT_NE(MemIniFile(SitesFileName("Home")).ReadString("high.example", "ov_icon", "?"), "?");
    Select("Low");
    form->actRepairIconExecute();
    EXPECT_TRUE(FileExists(outside)) << "a stored icon name never reaches out of the icon folder";
    // Repairing an icon sends the browser to the site's name, once for each site repaired.
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{"high.example", "low.example"}));

    // The site commands take no form: no section of that name appears in the sites file.
    Select("Log in");
    form->actResetRatingExecute();
    form->actRepairIconExecute();
    form->actDisabledExecute();
    EXPECT_FALSE(MemIniFile(SitesFileName("Home")).SectionExists("http://high.example/a|/login"));

    Select("Low");
    // The menu's tick follows ov_disabled. It is read before and after each toggle, which writes
    // "1" and then "0" and sets the node's State to 1.
    EXPECT_FALSE(form->pmMainPopup().disabledTicked);
    form->actDisabledExecute();
    EXPECT_EQ(HomeValue(true, "low.example", "ov_disabled"), "1");
    EXPECT_EQ(InfoOf(Node("Low"))->State, 1);
    Select("Low");
    EXPECT_TRUE(form->pmMainPopup().disabledTicked);
    form->actDisabledExecute();
    EXPECT_EQ(HomeValue(true, "low.example", "ov_disabled"), "0");
}

// The target gets a new site section holding only the ov_ defaults. Its ov_count is "x", which is
// the form's count and not the site's 5. The form keeps its Home number f2, and its section is
// copied as it stands.
TEST_P(FormsBarCommandsTest, CopyingAFormCreatesItsSiteInTheTargetUnderTheSameNumber) {
    Select("http://high.example/b|/search");
    form->actCopyToExecute("Work", CopyMode::Copy);
    const MemIniFile sites(SitesFileName("Work"));
    const MemIniFile forms(FormsFileName("Work"));
    EXPECT_EQ(sites.ReadSectionValues("high.example"), (IniPairs{{"ov_title", ""},
                                                                 {"ov_icon", ""},
                                                                 {"ov_count", "x"},
                                                                 {"ov_disabled", "0"},
                                                                 {"f2", "http://high.example/b|/search"}}));
    EXPECT_EQ(forms.ReadSectionValues("http://high.example/b|/search"), (IniPairs{{"ov_title", ""},
                                                                                  {"ov_url", ""},
                                                                                  {"ov_count", "x"},
                                                                                  {"q.type", "text"},
                                                                                  {"q.value", "shoes"},
                                                                                  {"q.del", "UserID"}}));
}

// Work already holds the search form as f1, plus its own form "t|/own" as f3. The copy overwrites
// ov_title and ov_count, and keeps the existing keys in their order. It appends the missing login
// form under its Home number f2. Home's f3 is taken by Work's own form, so the "gone" form is
// appended as f4.
TEST_P(FormsBarCommandsTest, CopyingASiteTheTargetHasAddsOnlyTheFormsItLacks) {
    WriteStore(
        "Work",
        {{"high.example",
          {{"ov_title", "Theirs"}, {"ov_count", "1"}, {"f1", "http://high.example/b|/search"}, {"f3", "t|/own"}}},
         {"keep.example", {{"ov_count", "1"}}}},
        {{"http://high.example/b|/search", {{"ov_title", "old"}, {"stale.value", "x"}}},
         {"t|/own", {{"ov_title", "own"}}}},
        "");
    Select("high.example");
    form->actCopyToExecute("Work", CopyMode::Copy);
    const MemIniFile sites(SitesFileName("Work"));
    EXPECT_EQ(sites.ReadSectionValues("high.example"), (IniPairs{{"ov_title", ""},
                                                                 {"ov_count", "5"},
                                                                 {"f1", "http://high.example/b|/search"},
                                                                 {"f3", "t|/own"},
                                                                 {"ov_icon", ""},
                                                                 {"ov_disabled", "0"},
                                                                 {"f2", "http://high.example/a|/login"},
                                                                 {"f4", "http://high.example/gone|/x"}}));
    EXPECT_TRUE(sites.SectionExists("keep.example"));
    const MemIniFile forms(FormsFileName("Work"));
    // The search form is already listed, so it is not added again. Its section is still replaced,
    // which drops "stale.value".
    EXPECT_EQ(forms.ReadString("http://high.example/b|/search", "stale.value", "gone"), "gone");
    EXPECT_EQ(forms.ReadString("http://high.example/a|/login", "pass.value", ""), "hunter2");
    EXPECT_TRUE(forms.SectionExists("t|/own"));
}

TEST_P(FormsBarCommandsTest, WithoutBothSourceFilesNothingIsCopiedOrMoved) {
    // With Home's forms file removed, a move must write nothing to Work and keep the source site.
    // It must also show no confirmation box.
    ASSERT_TRUE(RemoveFile(FormsFileName("Home")));
    Select("Low");
    form->actCopyToExecute("Work", CopyMode::Move);
    EXPECT_FALSE(FileExists(SitesFileName("Work")));
    EXPECT_TRUE(MemIniFile(SitesFileName("Home")).SectionExists("low.example"));
    EXPECT_TRUE(boxes.Shown().empty()) << "no confirmation for a move that copied nothing";
}

TEST_P(FormsBarCommandsTest, ALockedTargetAsksItsPasswordOnceAndGetsEveryValueUnderIt) {
    Select("Low");
    // A wrong password shows one "Invalid password" box and writes nothing. A cancelled prompt
    // (nullopt) also writes nothing.
    install.answers = {std::string("wrong")};
    form->actCopyToExecute("Vault", CopyMode::Copy);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Invalid password");
    EXPECT_FALSE(FileExists(SitesFileName("Vault")));
    install.answers = {std::nullopt};
    form->actCopyToExecute("Vault", CopyMode::Copy);
    EXPECT_FALSE(FileExists(SitesFileName("Vault")));

    // After the right password, two copies ask only once. The password is then held in PwdCache,
    // and values in both of Vault's files, including the f1 form key, are stored encrypted under
    // "vpw".
    install.asked.clear();
    install.answers = {std::string("vpw")};
    form->actCopyToExecute("Vault", CopyMode::Copy);
    Select("high.example");
    form->actCopyToExecute("Vault", CopyMode::Copy);
    EXPECT_EQ(install.asked, (std::vector<std::string>{"Vault"}));
    EXPECT_EQ(PwdCache().Lookup("Vault"), "vpw");
    const MemIniFile forms(FormsFileName("Vault"));
    const std::string stored = forms.ReadString("http://high.example/a|/login", "pass.value", "");
    EXPECT_NE(stored, "hunter2");
    EXPECT_EQ(DecryptString(stored, "vpw"), "hunter2");
    EXPECT_EQ(DecryptString(MemIniFile(SitesFileName("Vault")).ReadString("low.example", "f1", ""), "vpw"),
              "http://low.example|/in");
}

TEST_P(FormsBarCommandsTest, AValueTooLongForALockedTargetRefusesTheWholeMove) {
    // A locked Home cannot hold a value longer than the cipher allows, so the case only exists for
    // a plain source.
    if (GetParam())
        GTEST_SKIP() << "a locked source holds no value over the cipher's limit";
    test::Sections longValue = SampleForms();
    // longValue[0] is low.example's form. One byte over kMaxEncryptedTextLength makes the move to
    // Vault throw. Neither Vault file may appear, and Home must keep the value and the site.
    longValue[0].entries.push_back({"note.value", std::string(kMaxEncryptedTextLength + 1, 'x')});
    WriteHome(SampleSites(), longValue);
    form->BuildTree();
    Select("Low");
    install.answers = {std::string("vpw")};
    EXPECT_THROW(form->actCopyToExecute("Vault", CopyMode::Move), std::runtime_error);
    EXPECT_FALSE(FileExists(SitesFileName("Vault")));
    EXPECT_FALSE(FileExists(FormsFileName("Vault")));
    EXPECT_EQ(HomeValue(false, "http://low.example|/in", "note.value").size(), kMaxEncryptedTextLength + 1);
    EXPECT_TRUE(MemIniFile(SitesFileName("Home")).SectionExists("low.example"));
}

TEST_P(FormsBarCommandsTest, MovingDeletesTheSourceOnlyWhenTheDeletionIsConfirmed) {
    Select("Low");
    // A move answered No still copies to Work but keeps the source. The second move has no queued
    // answer, so it deletes the source, and the other bar drops the site.
    boxes.Answer(MsgResult::No);
    form->actCopyToExecute("Work", CopyMode::Move);
    EXPECT_TRUE(MemIniFile(SitesFileName("Work")).SectionExists("low.example"));
    EXPECT_TRUE(MemIniFile(SitesFileName("Home")).SectionExists("low.example"));
    Select("Low");
    form->actCopyToExecute("Work", CopyMode::Move);
    EXPECT_FALSE(MemIniFile(SitesFileName("Home")).SectionExists("low.example"));
    EXPECT_FALSE(OtherShows("low.example"));
    EXPECT_EQ(MemIniFile(FormsFileName("Work")).ReadString("http://low.example|/in", "user.value", ""), "ann");
}

TEST_P(FormsBarCommandsTest, MenuFollowsTheSelectedNodeAndListsTheOtherProfiles) {
    // The menu lists the registered profiles other than the current Home.
    EXPECT_EQ(form->ProfileMenu(), (std::vector<std::string>{"Vault", "Work"}));
    struct Case {
        const char* node;
        bool siteOrForm, disabled, tools;
    };
    // A site enables all three item groups, a form only the site-or-form items, and a field none
    // of them.
    for (const Case& c :
         {Case{"Low", true, true, true}, Case{"Log in", true, false, false}, Case{"pass", false, false, false}}) {
        // "Log in" is expanded on each pass so that its field "pass" can be selected.
        form->Tree().Expand(Node("Log in"));
        Select(c.node);
        const FormsMenuState menu = form->pmMainPopup();
        EXPECT_EQ(menu.siteOrFormItems, c.siteOrForm) << c.node;
        EXPECT_EQ(menu.disabledItem, c.disabled) << c.node;
        EXPECT_EQ(menu.toolsItem, c.tools) << c.node;
    }
    form->Tree().Select(nullptr);
    // The last case selected a field, so siteOrFormItems is still false after selecting nothing.
    EXPECT_FALSE(form->pmMainPopup().siteOrFormItems) << "without a node the menu keeps its last state";

    SendCode(cdProfileChanged);
    EXPECT_EQ(form->ProfileMenu(), (std::vector<std::string>{"Vault", "Work"})) << "emptied and filled again";
    // Closing hides the bar under the class id set just before, which the recording browser writes
    // as "<id> hide".
    form->SetBarClassId(MakeGuid("{C788CED4-BFA0-48F0-8B41-9F590B2FAB37}"));
    form->actCloseExecute();
    EXPECT_EQ(browser->bars, (std::vector<std::string>{"{C788CED4-BFA0-48F0-8B41-9F590B2FAB37} hide"}));
    Select("Low");
    // Going to a site navigates to its name. Going to a form navigates to its ov_url.
    form->actGotoExecute();
    form->Tree().Expand(Node("high.example")); // the profile change closed it
    Select("Log in");
    form->actGotoExecute();
    EXPECT_EQ(browser->navigated, (std::vector<std::string>{"low.example", "http://high.example/a/"}));
}

// Text in other scripts, kept as "&#N;", stays those references in the report, which the page shows as the
// characters; nothing escapes them a second time.
TEST_P(FormsBarCommandsTest, TheLoginsReportShowsTheCharactersOfEveryScript) {
    // Each sample's stored text is used as title, address, login and password. The expected report
    // contains it unchanged, and the sample's script name is printed on failure.
    for (const test::ScriptSample& sample : test::kScriptSamples) {
        const std::string text = sample.stored;
        const Section login{"a|/login",
                            {{"ov_title", text},
                             {"ov_url", "https://a.example/" + text},
                             {"user.type", "text"},
                             {"user.value", text},
                             {"pw.type", "password"},
                             {"pw.value", text + "1"}}};
        WriteHome({{"a.example", {{"ov_title", text}, {"f1", "a|/login"}}}}, {login});
        EXPECT_EQ(form->LoginsReport(),
                  "<html><head><title>Logins for Home</title></head><body bgcolor=#FFFFFF text=#000000 >"
                  "<p style=\"background:#E0E0E0\"><b>&nbsp;&nbsp;" +
                      text + "</b><br>&nbsp;&nbsp;a.example</p><a href=\"https://a.example/" + text + "\">" + text +
                      "</a><table><tr><td><i>Login :</i></td><td>" + text +
                      "</td></tr><tr><td><i>Password :</i></td><td>" + text + "1</td></tr></table></body></html>")
            << sample.script;
    }
}

// a|/three and a|/nopass are left out of the report, and so is c.example, whose only form has no
// password field. b.example's password field is still found with the type "PASSWORD".
TEST_P(FormsBarCommandsTest, TheLoginsReportListsLoginFormsEscapedWithSafeLinksOnly) {
    WriteHome({{"a.example", {{"ov_title", "A <Shop>"}, {"f1", "a|/login"}, {"f2", "a|/three"}, {"f3", "a|/nopass"}}},
               {"b.example", {{"ov_title", "b.example"}, {"f1", "b|/login"}}},
               {"c.example", {{"f1", "c|/nopass"}}}},
              {{"a|/login",
                {{"ov_title", " Sign \"in\" "},
                 {"ov_url", "https://a.example/in?x=1&y=2"},
                 {"user.type", "text"},
                 {"user.value", ""},
                 {"pw.type", "password"},
                 {"pw.value", "p<w>"},
                 {"pw.del", "true"}}},
               {"a|/three", {{"x.type", "text"}, {"y.type", "text"}, {"z.type", "password"}}},
               {"a|/nopass", {{"x.type", "text"}, {"y.type", "text"}}},
               {"b|/login",
                {{"ov_title", "B"},
                 {"ov_url", "javascript:alert(1)"},
                 {"u.type", "text"},
                 {"u.value", "<script>"},
                 {"p.type", "PASSWORD"},
                 {"p.value", "pw"}}},
               {"c|/nopass", {{"x.type", "text"}}}});
    // The login form's title is trimmed and its quotes and "&" are escaped. Its empty login and
    // the password marked "del" show the profile's "anna" and "fromprofile". b.example's title
    // equals its host, so the host line is left out, and its javascript: address gives plain text
    // with no link.
    EXPECT_EQ(form->LoginsReport(),
              "<html><head><title>Logins for Home</title></head><body bgcolor=#FFFFFF text=#000000 >"
              "<p style=\"background:#E0E0E0\"><b>&nbsp;&nbsp;A &lt;Shop&gt;</b><br>&nbsp;&nbsp;a.example</p>"
              "<a href=\"https://a.example/in?x=1&amp;y=2\">Sign &quot;in&quot;</a>"
              "<table><tr><td><i>Login :</i></td><td>anna</td></tr>"
              "<tr><td><i>Password :</i></td><td>fromprofile</td></tr></table>"
              "<p style=\"background:#E0E0E0\"><b>&nbsp;&nbsp;b.example</b></p>"
              "B"
              "<table><tr><td><i>Login :</i></td><td>&lt;script&gt;</td></tr>"
              "<tr><td><i>Password :</i></td><td>pw</td></tr></table>"
              "</body></html>");
    // With no sites and no forms, the report is the bare page with an empty body.
    WriteHome({}, {});
    EXPECT_EQ(form->LoginsReport(), "<html><head><title>Logins for Home</title></head>"
                                    "<body bgcolor=#FFFFFF text=#000000 ></body></html>");
}

} // namespace
} // namespace ovra::test
