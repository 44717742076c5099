// The QuickForms bar's notifications: what each of 1001 to 1004 does while the bar is shown or hidden and
// with a change waiting, each operation of 1004, and a change sent by another process.

#include "tests/browser/formsbar/FormsBarFixture.h"

#include "core/Notify.h"
#include "platform/window/MessageLoop.h"
#include "tests/fixtures/ForkedChild.h"

#include <chrono>
#include <functional>

namespace ovra::test {
namespace {

class FormsBarNotificationsTest : public FormsBarFixture {
protected:
    FormsBarNotificationsTest() {
        WriteHome(SampleSites(), SampleForms());
        form->WMNCPaint(); // the first repaint builds the tree
    }
    [[nodiscard]] std::string SiteText() const {
        const TreeNode* site = form->FindNodeByKey("low.example", true);
        return site ? site->Text() : "(none)";
    }
};

// Each case starts from a fresh form that has repainted once on screen and shows "Low". When
// `waiting` is set, a rename to "First" first arrives while the bar is hidden. Then the event
// under test arrives with the bar on or off screen, and both flags and the site's text are checked
// before and after one more on-screen repaint.
TEST_F(FormsBarNotificationsTest, ChangesAreAppliedAtOnceOrKeptForTheNextRepaint) {
    enum class Event { Rename, OwnRename, NoData, Language, Profile };
    struct Case {
        const char* what;
        bool waiting;  // a change arrived earlier while the bar was hidden
        bool onScreen; // when this event arrives
        Event event;
        // The form's rebuild and pending-operation flags right after the event; after the closing
        // repaint both must be false in every case.
        bool needRebuild, pendingOp;
        const char* textNow; // the site's text after the event, then after the next frame repaint
        const char* textAfterRepaint;
    };
    // Traced: in "1004, hidden, a change waiting" the waiting "First" is kept, the hidden
    // "Renamed" arrives, both flags end true, the text stays "Low", and the repaint also shows
    // "Low", not either rename. In "1004 without data" the empty message touches nothing, so the
    // repaint still applies the waiting "First".
    const Case cases[] = {
        {"1004, shown", false, true, Event::Rename, false, false, "Renamed", "Renamed"},
        {"1004, hidden", false, false, Event::Rename, false, true, "Low", "Renamed"},
        {"1004, shown, a change waiting", true, true, Event::Rename, true, true, "Renamed", "Low"},
        {"1004, hidden, a change waiting", true, false, Event::Rename, true, true, "Low", "Low"},
        {"1004 the bar sent itself, shown", false, true, Event::OwnRename, false, false, "Low", "Low"},
        {"1004 without data, a change waiting: ignored", true, true, Event::NoData, false, true, "Low", "First"},
        {"1001, shown", false, true, Event::Language, false, false, "Low", "Low"},
        {"1001, hidden", false, false, Event::Language, true, false, "(none)", "Low"},
        {"1003, shown", false, true, Event::Profile, false, false, "Low", "Low"},
        {"1003, hidden", true, false, Event::Profile, true, true, "(none)", "Low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for every case, so no flag, kept change or expanded node carries over from
        // the case before.
        form = std::make_unique<TVBandFormsForm>(view);
        view.onScreen = true;
        form->WMNCPaint();
        // Stops the case at once if the starting tree does not show the site as "Low", since every
        // later text check compares against that start.
        ASSERT_EQ(SiteText(), "Low");
        if (c.waiting) {
            view.onScreen = false;
            Send1004(QuickFormsOp::qfRenameSite, "low.example", "First");
        }
        view.onScreen = c.onScreen;
        switch (c.event) {
        case Event::Rename:
            Send1004(QuickFormsOp::qfRenameSite, "low.example", "Renamed");
            break;
        case Event::OwnRename:
            // The bar's own handle as sender: the case expects the form to leave both its text and
            // its flags unchanged.
            Send1004(QuickFormsOp::qfRenameSite, "low.example", "Renamed", form->Handle());
            break;
        case Event::NoData: {
            // A WM_COPYDATA that carries the QuickForms code with zero length and no data pointer;
            // the case expects it to change neither flag nor the change already waiting.
            const COPYDATASTRUCT empty{cdQuickFormsChanged, 0, nullptr};
            (void)SendMessage(form->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty));
            break;
        }
        case Event::Language:
            SendCode(cdLanguageChanged);
            break;
        case Event::Profile:
            SendCode(cdProfileChanged);
            break;
        }
        EXPECT_EQ(form->NeedRebuild(), c.needRebuild);
        EXPECT_EQ(form->PendingOp(), c.pendingOp);
        EXPECT_EQ(SiteText(), c.textNow);
        // Whatever the event did, one on-screen repaint must apply or drop everything kept, so the
        // text reaches its final value and both flags clear.
        view.onScreen = true;
        form->WMNCPaint();
        EXPECT_EQ(SiteText(), c.textAfterRepaint);
        EXPECT_FALSE(form->NeedRebuild());
        EXPECT_FALSE(form->PendingOp());
    }
}

// Each case restores the sample files and builds the tree with "high.example" and "Log in"
// expanded. It may then let the sender change the files, sends one 1004 operation, and searches
// the dumped tree.
TEST_F(FormsBarNotificationsTest, EachOperationChangesOneSiteOrNode) {
    struct Case {
        QuickFormsOp op;
        std::string s1, s2;
        std::function<void()> filesChange; // what the sender changed in the files before it told
        // `present` texts must occur anywhere in the dump; `absent` texts must not occur as a
        // node's text followed by " #".
        std::vector<std::string> present, absent;
    };
    // Makes three changes at once, so each operation shows how much it reads again: qfRebuild
    // picks up the new site, the new title and the new form; qfRefreshSite on "low.example" picks
    // up only the new title; qfReloadSiteForms on "high.example" picks up only the new form.
    const auto addSite = [this] {
        auto sites = SampleSites();
        sites.push_back({"new.example", {{"ov_count", "0"}}});
        sites[0].entries[0].second = "Low changed";
        auto forms = SampleForms();
        sites[1].entries.push_back({"f4", "http://high.example/c|/new"});
        forms.push_back({"http://high.example/c|/new", {{"ov_title", "New form"}}});
        WriteHome(sites, forms);
    };
    // The "_" key asks for the local forms' refresh. The value cast from 9 is not one of the named
    // operations, and its case only expects "high.example" to stay listed.
    const Case cases[] = {
        {QuickFormsOp::qfRebuild, "", "", addSite, {"new.example", "Low changed", "New form"}, {}},
        {QuickFormsOp::qfRefreshSite, "low.example", "", addSite, {"Low changed"}, {"new.example", "New form"}},
        {QuickFormsOp::qfReloadSiteForms,
         "high.example",
         "http://high.example/c|/new",
         addSite,
         {"New form", "Low"},
         {"Low changed"}},
        {QuickFormsOp::qfRefreshSite, "_", "", nullptr, {"Local"}, {}},
        {QuickFormsOp::qfDeleteSite, "low.example", "", nullptr, {"high.example"}, {"Low"}},
        {QuickFormsOp::qfDeleteForm, "http://high.example/a|/login", "", nullptr, {"high.example"}, {"Log in", "pass"}},
        {QuickFormsOp::qfDeleteField, "http://high.example/a|/login", "login.value", nullptr, {"pass"}, {"login"}},
        {QuickFormsOp::qfRenameSite, "high.example", "Tall", nullptr, {"Tall"}, {"high.example"}},
        {QuickFormsOp::qfRenameForm, "http://high.example/a|/login", "Entry", nullptr, {"Entry"}, {"Log in"}},
        {static_cast<QuickFormsOp>(9), "high.example", "", nullptr, {"high.example"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        // Rewriting the sample files undoes the previous case's addSite, deletion or rename before
        // the tree is built again.
        WriteHome(SampleSites(), SampleForms());
        form->BuildTree();
        form->Tree().Expand(Node("high.example"));
        form->Tree().Expand(Node("Log in"));
        if (c.filesChange)
            c.filesChange();
        Send1004(c.op, c.s1, c.s2);
        const std::string dump = Dump();
        for (const std::string& text : c.present)
            EXPECT_NE(dump.find(text), std::string::npos) << text << " missing in\n" << dump;
        for (const std::string& text : c.absent)
            EXPECT_EQ(dump.find(text + " #"), std::string::npos) << text << " still in\n" << dump;
        if (c.op == QuickFormsOp::qfReloadSiteForms) {
            // The form was expanded before the reload; the reload must leave it expanded again.
            EXPECT_TRUE(Node("Log in")->Expanded()) << "what was open is opened again";
        }
        if (c.op == QuickFormsOp::qfRefreshSite && c.s1 == "_") {
            // The first and last positions are equal only when "Local #" occurs at most once.
            EXPECT_EQ(dump.find("Local #"), dump.rfind("Local #")) << "local forms are never listed twice";
        }
    }
}

TEST_F(FormsBarNotificationsTest, AnErrorWhileFollowingANotificationIsReportedAndTheSenderGoesOn) {
    RegisterBandWindow(form->Handle(), 3);
    ForceDirectories(IconFolder());
    WriteFileAtomic(IconFolder() + "low.ico", std::string("\0\0\1\0\1\0", 6));
    auto sites = SampleSites();
    sites[0].entries[1].second = "low.ico";
    WriteHome(sites, SampleForms());
    view.failIcons = true;
    FakeMessageBoxes boxes;
    NotifyProfileChanged(0, "", "");
    UnregisterBandWindow(std::to_string(form->Handle()));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text.rfind("\rTVerticalBandForm.InitProfileControls\r", 0), 0u) << boxes.Shown()[0].text;
    EXPECT_NE(boxes.Shown()[0].text.find("low.ico"), std::string::npos);
    EXPECT_EQ(SiteText(), "(none)") << "the nodes added before the error stay; this one was not";
}

TEST_F(FormsBarNotificationsTest, AChangeSentByAnotherProcessIsFollowed) {
    RegisterBandWindow(form->Handle(), 3);
    ForkedChild child([](ChildChannel& channel) {
        NotifyQuickFormsChanged(0, QuickFormsOp::qfRenameSite, "low.example", "From elsewhere");
        channel.Report(1);
        channel.ServeUntilCommand();
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SiteText() != "From elsewhere" && std::chrono::steady_clock::now() < until)
        (void)WaitForSends(std::chrono::milliseconds(50));
    EXPECT_EQ(SiteText(), "From elsewhere");
    EXPECT_EQ(child.Read(), 1u);
    UnregisterBandWindow(std::to_string(form->Handle()));
}

} // namespace
} // namespace ovra::test
