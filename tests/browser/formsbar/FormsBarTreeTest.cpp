// The QuickForms bar's tree: built from the two files of a plain and of a locked profile, sorted, filtered,
// drawn, marked for the page shown, and the mouse.

#include "tests/browser/formsbar/FormsBarFixture.h"

#include "core/FileRoutines.h"

namespace ovra::test {
namespace {

// Each test runs twice, on a plain profile and on a locked one, by passing the parameter to
// FormsBarFixture.
class FormsBarTreeTest : public FormsBarFixture, public ::testing::WithParamInterface<bool> {
protected:
    FormsBarTreeTest() : FormsBarFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(PlainAndLocked, FormsBarTreeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Locked" : "Plain"; });

// Before anything is expanded, each site shows one "..." placeholder child, while the local forms'
// node comes last with its field already read.
TEST_P(FormsBarTreeTest, FirstRepaintBuildsSitesByRatingThenLocalFormsAndExpandingReadsFields) {
    WriteHome(SampleSites(), SampleForms());
    // Writing the files does not build the tree; only the first repaint does.
    EXPECT_TRUE(form->Tree().Empty());
    form->WMNCPaint();
    EXPECT_EQ(form->FormsProfileName(), "Home");
    EXPECT_EQ(Dump(), "high.example #0\n"
                      "  ...\n"
                      "Low #0\n"
                      "  ...\n"
                      "Local #2\n"
                      "  n #4 =v\n");

    form->Tree().Expand(Node("high.example"));
    // Forms by rating; an entry without its section is skipped; an empty title shows the key; fields by
    // name byte by byte (a name with dots whole, a value and a link as two nodes in file order); only the
    // marker "true" switches an entry off.
    EXPECT_EQ(Dump(), "high.example #0\n"
                      "  Log in #2\n"
                      "    e.mail #4 =a@b (off)\n"
                      "    login #4 =anna\n"
                      "    login #4 =UserID\n"
                      "    pass #4 =hunter2\n"
                      "  http://high.example/b|/search #3\n"
                      "    q #4 =shoes\n"
                      "Low #0\n"
                      "  ...\n"
                      "Local #2\n"
                      "  n #4 =v\n");
    // A form node keeps its key up to the "|" as Content and the name of the site's entry that
    // lists it as Entry.
    const TNodeInfo* search = InfoOf(Node("http://high.example/b|/search"));
    EXPECT_EQ(search->Content, "http://high.example/b");
    EXPECT_EQ(search->Entry, "f2");
    // A password field's hint is masked, and the placeholder's hint reads "empty".
    EXPECT_EQ(ValueHintText(Node("pass")), "********");
    EXPECT_EQ(ValueHintText(Node("...")), "empty");
}

// Expansion state is carried across a rebuild of the same profile in both directions: expanded
// nodes stay expanded, and a node collapsed before the rebuild stays collapsed.
TEST_P(FormsBarTreeTest, ExpandedNodesSurviveARebuildOfTheSameProfile) {
    WriteHome(SampleSites(), SampleForms());
    form->BuildTree();
    form->Tree().Expand(Node("high.example"));
    form->Tree().Expand(Node("Log in"));
    form->BuildTree();
    EXPECT_TRUE(Node("high.example")->Expanded());
    EXPECT_TRUE(Node("Log in")->Expanded());
    EXPECT_FALSE(Node("Low")->Expanded());
    form->Tree().Collapse(Node("high.example"));
    form->BuildTree();
    EXPECT_FALSE(Node("high.example")->Expanded());
}

// Traced: unfiltered, all four sites are roots. With the filter on, "zero" (count 0), "missing"
// (no count) and "word" (count "x") drop out. Under "rated" only "Sent" (count 2) stays, while
// "Never" (0) and "Bad" (no count) drop out.
TEST_P(FormsBarTreeTest, SubmittedOnlyListsSitesAndFormsWhoseCountIsAboveZero) {
    WriteHome({{"zero", {{"ov_count", "0"}, {"f1", "z|/a"}}},
               {"missing", {{"ov_title", "M"}, {"f1", "m|/a"}}},
               {"word", {{"ov_count", "x"}}},
               {"rated", {{"ov_count", "3"}, {"f1", "r|/sent"}, {"f2", "r|/never"}, {"f3", "r|/bad"}}}},
              {{"z|/a", {{"ov_count", "9"}}},
               {"m|/a", {{"ov_count", "9"}}},
               {"r|/sent", {{"ov_title", "Sent"}, {"ov_count", "2"}}},
               {"r|/never", {{"ov_title", "Never"}, {"ov_count", "0"}}},
               {"r|/bad", {{"ov_title", "Bad"}}}});
    form->BuildTree();
    EXPECT_EQ(form->Tree().Roots().size(), 4u);
    Select("rated");
    form->actSubmittedExecute();
    ASSERT_TRUE(form->SubmittedOnly());
    form->Tree().Expand(Node("rated"));
    EXPECT_EQ(Dump(), "rated #0\n  Sent #2\n");
}

// Expects three navigations in order: the key of the site without forms, the stored page of
// b.example's form, then the middle-button form key cut at its "|".
TEST_P(FormsBarTreeTest, ClicksOpenSitesAndForms) {
    WriteHome({{"empty.example", {{"ov_count", "9"}}}, {"b.example", {{"f1", "http://b.example/x|/go"}}}},
              {{"http://b.example/x|/go", {{"ov_title", "Go"}, {"ov_url", "http://b.example/x/page.htm?id=1"}}}});
    form->BuildTree();
    // A site without forms opens its key; one with forms opens its first form's page.
    form->TreeMouseDown(MouseButton::Left, Node("empty.example"), false);
    form->TreeClick();
    form->TreeMouseDown(MouseButton::Left, Node("b.example"), false);
    form->TreeClick();
    EXPECT_TRUE(Node("b.example")->Expanded());
    // The middle button opens a form's key up to its "|", not its stored address.
    form->TreeMouseDown(MouseButton::Middle, Node("Go"), false);
    // A press on the expand button only expands.
    form->TreeMouseDown(MouseButton::Left, Node("b.example"), true);
    form->TreeClick();
    EXPECT_EQ(browser->navigated,
              (std::vector<std::string>{"empty.example", "http://b.example/x/page.htm?id=1", "http://b.example/x"}));
}

// Two drags are queued: the first ends with the button released, the second runs out of memory.
// Both are recorded as finished, only the second shows a box, and neither press navigates.
TEST_P(FormsBarTreeTest, PressingAFieldDragsItsValueAndTheHintsNeverShowAPassword) {
    WriteHome(SampleSites(), SampleForms());
    form->BuildTree();
    form->Tree().Expand(Node("high.example"));
    form->Tree().Expand(Node("Log in"));
    FakeMessageBoxes boxes;
    FakeHintWindows hints;
    ScriptedDragService drags;
    drags.Queue(ScriptedDrag{DragEnd::ReleaseButton, {}});
    drags.Queue(ScriptedDrag{DragEnd::OutOfMemory, {}});
    form->TreeMouseDown(MouseButton::Left, Node("e.mail"), false);
    form->TreeMouseDown(MouseButton::Left, Node("pass"), false);
    const auto finished = drags.Finished();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].text, "a@b");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Out of memory");
    EXPECT_TRUE(browser->navigated.empty());

    // A third drag of the password field succeeds and carries its clear value.
    drags.Queue(ScriptedDrag{DragEnd::ReleaseButton, {}});
    form->TreeMouseDown(MouseButton::Left, Node("pass"), false);
    EXPECT_EQ(drags.Finished().back().text, "hunter2") << "the password itself goes onto the page";
    // Moving over a node reports true and over no node false; the last move also selects "login".
    EXPECT_TRUE(form->TreeMouseMove(Node("pass")));
    EXPECT_FALSE(form->TreeMouseMove(nullptr));
    EXPECT_TRUE(form->TreeMouseMove(Node("login")));
    std::vector<std::string> shown;
    for (const HintEvent& event : hints.Events())
        if (event.kind == HintEvent::Kind::Shown)
            shown.push_back(event.text);
    // The drag presses show the field name with its value, masked for the password; the later
    // moves show the value alone, the password still masked.
    EXPECT_EQ(shown, (std::vector<std::string>{"[e.mail] = a@b", "[pass] = ********", "********", "anna"}));
    EXPECT_EQ(hints.Showing(hints.Events().back().window), "anna");
    EXPECT_EQ(form->Tree().Selected(), Node("login"));
}

// The profile is unloaded and any password dialog is cancelled, so a plain profile loads again
// while a locked one stays locked.
TEST_P(FormsBarTreeTest, APressWhileTheProfileIsNotLoadedLoadsItOrStartsTheEditor) {
    WriteHome(SampleSites(), SampleForms());
    form->BuildTree();
    install.Profile().ClearProfile();
    FakeMessageBoxes boxes;
    install.answers = {std::nullopt}; // the password dialog is cancelled
    // Loading tells every window, this bar too, which clears and rebuilds its tree meanwhile: the press
    // goes on with the node found again, never with the one deleted.
    RegisterBandWindow(form->Handle(), 3);
    form->TreeMouseDown(MouseButton::Middle, Node("Low"), false);
    UnregisterBandWindow(std::to_string(form->Handle()));
    if (GetParam()) {
        // Still locked: the password was asked once, then the profiles editor is started (here it is not
        // installed, and its start fails with the system's box).
        EXPECT_EQ(install.asked, (std::vector<std::string>{"Home"}));
        EXPECT_TRUE(browser->navigated.empty());
        EXPECT_EQ(boxes.Shown().size(), 1u);
    } else {
        EXPECT_TRUE(install.Profile().FLoaded());
        EXPECT_EQ(browser->navigated, (std::vector<std::string>{"low.example"}));
        EXPECT_TRUE(boxes.Shown().empty());
    }
    // A press on the header always starts the editor.
    form->HeaderMouseDown(MouseButton::Left);
    // In both runs the header press adds one more box, because starting the editor fails again.
    EXPECT_EQ(boxes.Shown().size(), GetParam() ? 2u : 1u);
}

// Builds a small tree by hand: a site and a disabled site, each with one form, plus fields
// including one struck out. It then checks the style chosen for each state and mark set.
TEST(FormsTreeDrawingTest, ItemStylesFollowStateAndMarks) {
    TreeModel tree;
    tree.SetCompare(TreeCompare);
    TreeNode* site = tree.Add(nullptr, "s", 0, 0, std::make_unique<TNodeInfo>(NodeKind::Site, "s", "", "s", 1, 0));
    TreeNode* off = tree.Add(nullptr, "d", 0, 0, std::make_unique<TNodeInfo>(NodeKind::Site, "d", "", "d", 0, 1));
    TreeNode* form = tree.Add(site, "f", 2, 2, std::make_unique<TNodeInfo>(NodeKind::Form, "s/a|/x", "f1", "", 1, 0));
    TreeNode* offForm = tree.Add(off, "g", 2, 2, std::make_unique<TNodeInfo>(NodeKind::Form, "d|/y", "f1", "", 1, 0));
    TreeNode* field =
        tree.Add(form, "n", 4, 5, std::make_unique<TNodeInfo>(NodeKind::Field, "s/a|/x", "n.value", "", -1, -1));
    TreeNode* struck =
        tree.Add(form, "m", 4, 5, std::make_unique<TNodeInfo>(NodeKind::Field, "s/a|/x", "m.value", "", -1, 3));
    TreeNode* offField =
        tree.Add(offForm, "o", 4, 5, std::make_unique<TNodeInfo>(NodeKind::Field, "d|/y", "o.value", "", -1, -1));
    const CurrentPageMarks none;
    // A form counts as current when a line of the marks holds its key anywhere, as "prefix s/a|/x
    // suffix" does.
    const CurrentPageMarks marked{"s", {"prefix s/a|/x suffix"}};
    const CurrentPageMarks markedOff{"d", {"d|/y"}};
    struct Case {
        const char* what;
        TreeNode* node;
        ItemState state;
        const CurrentPageMarks* marks;
        ItemStyle style;
    };
    const Case cases[] = {
        {"site", site, {}, &none, {true, false, false, RGB(0x13, 0x70, 0xAB)}},
        {"site hot", site, {true, true}, &none, {true, true, false, RGB(0x07, 0x4D, 0xE5)}},
        {"site selected", site, {false, true}, &none, {true, true, false, RGB(0x42, 0x8E, 0xFF)}},
        {"site current", site, {true, true}, &marked, {true, true, false, RGB(0xFF, 0x13, 0x13)}},
        {"site disabled", off, {}, &none, {true, false, false, RGB(0x90, 0x90, 0x90)}},
        {"site disabled current", off, {}, &markedOff, {true, true, false, RGB(0x90, 0x90, 0x90)}},
        {"form", form, {}, &none, {false, false, false, RGB(0x03, 0x50, 0x9B)}},
        {"form current (a line holds its key)", form, {}, &marked, {false, true, false, RGB(0xFF, 0x13, 0x13)}},
        {"form current, site disabled", offForm, {}, &markedOff, {false, true, false, RGB(0x70, 0x70, 0x70)}},
        {"form of a disabled site, hot", offForm, {true, false}, &none, {false, true, false, RGB(0x90, 0x90, 0x90)}},
        {"field hot", field, {true, false}, &none, {false, true, false, RGB(0x07, 0x4D, 0xE5)}},
        {"field switched off", struck, {true, true}, &none, {false, false, true, RGB(0xA0, 0xA0, 0xA0)}},
        {"field of a disabled site", offField, {}, &none, {false, false, false, RGB(0xA0, 0xA0, 0xA0)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeItemStyle(*c.node, c.state, *c.marks), c.style) << c.what;
    EXPECT_EQ(ProfilePictureIndex(false, true), 0);
    EXPECT_EQ(ProfilePictureIndex(false, false), 1);
    EXPECT_EQ(ProfilePictureIndex(true, false), 3);
    EXPECT_EQ(ProfilePictureIndex(true, true), 4);
}

// Ten sites ordered s9 first to s0 last. With height 44 the marked s4 is the top row itself. With
// 90 there are three rows, so the top is two above it. With 3000 there are fewer rows above than
// wanted, so the first node s9 is the top.
TEST_P(FormsBarTreeTest, MarkingThePageScrollsItsSiteToAboutTheMiddle) {
    Sections sites;
    for (int i = 9; i >= 0; --i)
        sites.push_back({"s" + std::to_string(i), {{"ov_count", std::to_string(i)}}});
    WriteHome(sites, {});
    form->BuildTree(); // s9 first ... s0 last
    const auto topFor = [&](int height) {
        view.treeHeight = height;
        // Each call marks s4 again at the current height; without the append flag the form marks
        // are replaced, here by the single empty key.
        form->MarkCurrentPage("", "s4", false);
        return form->Tree().TopItem() ? form->Tree().TopItem()->Text() : "";
    };
    EXPECT_EQ(topFor(44), "s4");
    EXPECT_EQ(topFor(90), "s6");   // three rows: two above it
    EXPECT_EQ(topFor(3000), "s9"); // fewer rows above than wanted: the first node
    EXPECT_EQ(form->Marks().site, "s4");
    EXPECT_EQ(form->Marks().forms, (std::vector<std::string>{""}));

    // With the append flag true, "k2" is added after the form marks already there.
    form->MarkCurrentPage("k2", "s4", true);
    EXPECT_EQ(form->Marks().forms, (std::vector<std::string>{"", "k2"}));
    // A key of one NUL character with an empty site clears both the site mark and the form marks.
    form->MarkCurrentPage(std::string(1, '\0'), "", false);
    EXPECT_TRUE(form->Marks().site.empty());
    EXPECT_TRUE(form->Marks().forms.empty());
}

// Marks asked for with no nodes stay pending until the build marks the page again.
TEST_P(FormsBarTreeTest, MarksAskedForBeforeTheTreeIsBuiltAreWorkedOutAfterTheBuild) {
    form->MarkCurrentPage("", "", false);
    EXPECT_TRUE(form->MarkPending());
    WriteHome(SampleSites(), SampleForms());
    form->BuildTree();
    EXPECT_FALSE(form->MarkPending()) << "the build marks the page again once it has nodes";
}

// "good.ico" is loaded once although two sites use it, and both show image 100. The invalid
// "bad.ico" falls back to kSiteImage and is deleted. The name that leads out of the icon folder
// also falls back, and its file is neither loaded nor deleted.
TEST_P(FormsBarTreeTest, SiteIconsLoadOnceAndOnlyFromTheIconFolder) {
    ForceDirectories(IconFolder());
    const std::string icon("\0\0\1\0\1\0 more", 11);
    WriteFileAtomic(IconFolder() + "good.ico", icon);
    WriteFileAtomic(IconFolder() + "bad.ico", "not an icon");
    // An icon name read from the file that points out of the icon folder must touch nothing there.
    const std::string outside = install.Root().WriteFile("inst/x.ini", std::string("\0\0\1\0\1\0", 6));
    WriteHome({{"a", {{"ov_icon", "good.ico"}, {"ov_count", "2"}}},
               {"b", {{"ov_icon", "good.ico"}, {"ov_count", "1"}}},
               {"c", {{"ov_icon", "bad.ico"}}},
               {"d", {{"ov_icon", "../x.ini"}}}},
              {});
    form->BuildTree();
    EXPECT_EQ(Node("a")->ImageIndex(), 100);
    EXPECT_EQ(Node("b")->ImageIndex(), 100);
    EXPECT_EQ(Node("c")->ImageIndex(), kSiteImage);
    EXPECT_EQ(Node("d")->ImageIndex(), kSiteImage);
    EXPECT_EQ(view.iconsLoaded, (std::vector<std::string>{IconFolder() + "good.ico"}));
    EXPECT_FALSE(FileExists(IconFolder() + "bad.ico")) << "a file that is no icon is deleted to be fetched again";
    EXPECT_TRUE(FileExists(outside));
}

// With no files the tree stays empty and only the header picture changes. After the profile is
// unloaded, a rebuild leaves the built tree as it was while the header picture changes.
TEST_P(FormsBarTreeTest, AMissingStoreShowsNothingAndAnUnloadedProfileKeepsTheTree) {
    form->BuildTree();
    EXPECT_TRUE(form->Tree().Empty());
    EXPECT_EQ(form->HeaderPicture(), GetParam() ? 4 : 0);
    WriteHome(SampleSites(), SampleForms());
    form->BuildTree();
    const std::string built = Dump();
    install.Profile().ClearProfile();
    form->BuildTree();
    EXPECT_EQ(Dump(), built);
    EXPECT_EQ(form->HeaderPicture(), GetParam() ? 3 : 1);
}

} // namespace
} // namespace ovra::test
