// What the user does on a page, as scripts of user actions on a browser window whose sinks are connected, each
// checked against the forms file and the notifications the QuickForms bars get.

#include "browser/dragdrop/DraggedKey.h"
#include "browser/events/PageFieldEvents.h"
#include "core/ProfileOperation.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/ValueEncryption.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/dom/HtmlEventIds.h"
#include "platform/dom/PageDriver.h"
#include "platform/fs/Files.h"
#include "tests/browser/events/EventsFixture.h"
#include "tests/core/ProfileOperationSupport.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using test::FormsNotice;

// The page every script opens. It has one form whose action /Go appears in the recorded key as
// "|/go". The form holds a text field, a mail field preset to old@x, a checkbox, two radio buttons
// sharing a name (the first with an empty value), a two-option list and a submit button. The
// search field lies outside the form.
constexpr char kPage[] =
    "<title>Join</title><form action=/Go>"
    "Name <input name=given> Mail <input name=mail value=old@x> Box <input type=checkbox name=news>"
    "<input type=radio name=plan value=''> <input type=radio name=plan value=gold>"
    "<select name=town><option value=1>Bath</option><option value=2>York</option></select>"
    "<input type=submit name=send></form>"
    "<input name=search>";

// One scenario: the actions run inside the machine, followed by the form lines and the number of
// notifications they must produce.
struct Script {
    const char* what;
    std::function<void(test::EventsMachine&, UserActions&)> act;
    std::vector<std::string> fieldLines; // the form section's lines after its three own keys; none: no file
    // How many FormsNotice entries the bars must get; every one is checked to name this form's
    // key.
    int notices;
};

TEST(PageEventsTest, ScriptsOfUserActionsRecordWhatChanged) {
    const std::vector<Script> scripts = {
        {"a field entered and left unchanged",
         [](auto& m, UserActions& u) {
             // Focus then Blur with no typing leaves the preset old@x, so nothing is recorded and
             // no forms file is made.
             u.Focus(m.Field("mail"));
             u.Blur();
         },
         {},
         0},
        {"a field outside any form",
         [](auto& m, UserActions& u) {
             // Typing, leaving and dropping on a field with no enclosing form record nothing and
             // tell the bars nothing.
             u.Focus(m.Field("search"));
             u.Type("x");
             u.Blur();
             u.DropText(m.Field("search"), "y");
         },
         {},
         0},
        {"typed and left",
         [](auto& m, UserActions& u) {
             u.Focus(m.Field("given"));
             u.Type("Anna");
             u.Blur();
         },
         {"given.type=text", "given.value=Anna"},
         1},
        {"emptied",
         [](auto& m, UserActions& u) {
             // Cut removes the preset old@x; the emptied field is stored with the word empty as
             // its value.
             u.Focus(m.Field("mail"));
             (void)u.Cut();
             u.Blur();
         },
         {"mail.type=text", "mail.value=empty"},
         1},
        {"a box ticked",
         [](auto& m, UserActions& u) {
             // A click ticks the box, and its state is stored as True.
             u.Click(m.Field("news"));
             u.Blur();
         },
         {"news.type=checkbox", "news.value=True"},
         1},
        {"a radio button without a value",
         [](auto& m, UserActions& u) {
             // The clicked button is the one with the empty value, as the expected line shows, so
             // its value line ends right after '='.
             u.Click(m.Field("plan"));
             u.Blur();
         },
         {"plan.type=radio", "plan.value="},
         1},
        {"an option chosen",
         [](auto& m, UserActions& u) {
             // Index 1 picks the second option; the stored value is its text York, not its value
             // attribute 2.
             u.ChooseOption(m.Field("town"), 1);
             u.Blur();
         },
         {"town.type=select-one", "town.value=York"},
         1},
        {"Enter in a typed field",
         [](auto& m, UserActions& u) {
             u.Focus(m.Field("given"));
             u.Type("Bo");
             // Enter records the field being edited without any Blur, with one notification.
             u.PressEnter();
         },
         {"given.type=text", "given.value=Bo"},
         1},
        {"a submit with no field being edited",
         [](auto& m, UserActions& u) {
             u.Focus(m.Field("given"));
             u.Type("Cy");
             // Blur records the field and notifies once. The later click on send notifies a second
             // time but adds no field line, so send never appears in the file.
             u.Blur();
             u.Click(m.Field("send"));
         },
         {"given.type=text", "given.value=Cy"},
         2},
    };
    // Each script gets a fresh machine, so no forms file or notice carries over from the one
    // before.
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        test::EventsMachine m;
        const std::string url = m.Open("page.html", kPage);
        m.Act([&](UserActions& user) { script.act(m, user); });
        // After every script, including Enter and a submit, no element is left as the current one.
        EXPECT_EQ(CurrentElement(), nullptr);
        // The form's key joins the page URL and the action path with '|'.
        const std::string formKey = url + "|/go";
        if (script.fieldLines.empty()) {
            EXPECT_FALSE(FileExists(m.FormsFile()));
        } else {
            const auto lines = m.FormLines(formKey);
            // The form section starts with three keys of its own, the title first. When the
            // section is short, the message prints the whole file or says that none exists.
            ASSERT_GE(lines.size(), 3u) << (FileExists(m.FormsFile()) ? ReadFileBytes(m.FormsFile()) : "no file");
            EXPECT_EQ(lines[0], "ov_title=Join");
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), script.fieldLines);
        }
        EXPECT_EQ(m.notices.size(), static_cast<size_t>(script.notices));
        for (const FormsNotice& notice : m.notices) // a local page: the form is named, also at a submit
            EXPECT_EQ(notice, (FormsNotice{2, "_", formKey}));
    }
}

// Two Enters on the same field submit twice. Both the form's own count and the site's count reach
// 2, and the recorded field keeps its colour.
TEST(PageEventsTest, SubmitsCountTheFormAndALeftFieldIsColoured) {
    test::EventsMachine m;
    const std::string url = m.Open("page.html", kPage);
    m.Act([&](UserActions& u) {
        u.Focus(m.Field("given"));
        u.Type("Anna");
        u.PressEnter();
        u.PressEnter();
    });
    const auto lines = m.FormLines(url + "|/go");
    // lines[2] is the third of the form's own keys, its submit count.
    EXPECT_EQ(lines[2], "ov_count=2");
    // The local page's site is the "_" section of the sites file, which keeps a count of its own.
    EXPECT_EQ(MemIniFile(m.SitesFile()).ReadString("_", "ov_count", ""), "2");
    EXPECT_EQ(PageDriver::BackgroundOf(m.Field("given")), "#dee0fc");
}

TEST(PageEventsTest, DropsLinkWhileALinkingDragIsUnderWayAndStoreTextOtherwise) {
    test::EventsMachine m;
    const std::string url = m.Open("page.html", kPage);
    {
        // While this scope lives, a drag of key FirstName is under way, so the drop links the
        // field to that key as given.name instead of storing its text. The scope ends before the
        // second drop, which stores plain text.
        const DraggedKeyScope drag("FirstName");
        m.Act([&](UserActions& u) { u.DropText(m.Field("given"), "Anna"); });
    }
    m.Act([&](UserActions& u) { u.DropText(m.Field("mail"), "a@b"); });
    const auto lines = m.FormLines(url + "|/go");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 3, lines.end()),
        (std::vector<std::string>{"given.type=text", "given.name=FirstName", "mail.type=text", "mail.value=a@b"}));
    // The field is emptied before the drop puts its text in; it shows the linked colour with readable text.
    EXPECT_EQ(m.Field("given").Value(), "Anna");
    // Only a field that was recorded gets the background colour.
    EXPECT_EQ(PageDriver::BackgroundOf(m.Field("given")), "#dee0fc");
    EXPECT_EQ(PageDriver::TextColorOf(m.Field("given")), "#000000");
    // The form hears a drop on its field too (the event bubbles), and each hearing tells the bars.
    ASSERT_FALSE(m.notices.empty());
    for (const FormsNotice& notice : m.notices)
        EXPECT_EQ(notice, (FormsNotice{2, "_", url + "|/go"}));
}

// A locked profile stores a value of at most 9,999 characters: a longer one is not recorded at all (no ".value",
// no recorded colour, no notification for it) and standard error says why; the longest that fits is stored whole.
TEST(PageEventsTest, AValueTooLongForTheLockedProfileIsNotRecordedAndSaysWhy) {
    // One character past kMaxEncryptedTextLength must be refused, and exactly that length must be
    // stored whole.
    const std::string tooLong(kMaxEncryptedTextLength + 1, 'x');
    const std::string longest(kMaxEncryptedTextLength, 'y');
    struct Case {
        const char* what;
        std::function<void(test::EventsMachine&, UserActions&)> act;
        // Refused means no value line, no background colour and a message on standard error.
        bool refused;
        std::vector<std::string> fieldLines; // the field's lines in the forms file
        bool notified;                       // the bars were told of a change
    };
    const Case cases[] = {
        {"typed and left",
         [&](auto& m, UserActions& u) {
             u.Focus(m.Field("given"));
             u.Type(tooLong);
             u.Blur();
         },
         true,
         {},
         false},
        {"dropped", [&](auto& m, UserActions& u) { u.DropText(m.Field("given"), tooLong); }, true, {}, false},
        {"typed and submitted: only the count",
         [&](auto& m, UserActions& u) {
             u.Focus(m.Field("given"));
             u.Type(tooLong);
             // Enter still counts the submit and notifies the bars, but the refused value adds no
             // field line.
             u.PressEnter();
         },
         true,
         {},
         true},
        {"the longest value that fits",
         [&](auto& m, UserActions& u) {
             u.Focus(m.Field("given"));
             u.Type(longest);
             u.Blur();
         },
         false,
         {"given.type=text", "given.value=" + longest},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EventsMachine m;
        // A password-protected profile: the password cache lets LoadProfile open it, and FLocked
        // must then report it locked.
        m.machine.install.WriteProfile("Home", {{"Personal", "FirstName", "Anna"}}, "secret");
        PwdCache().Set("Home", "secret");
        ASSERT_TRUE(ThreadProfile()->LoadProfile("Home"));
        ASSERT_TRUE(ThreadProfile()->FLocked());
        const std::string url = m.Open("page.html", kPage);
        // Only the actions' own output is captured, so setup messages cannot satisfy or spoil the
        // check.
        testing::internal::CaptureStderr();
        m.Act([&](UserActions& u) { c.act(m, u); });
        const std::string errors = testing::internal::GetCapturedStderr();

        std::vector<std::string> fieldLines;
        // The file may be absent when nothing was recorded. Values are stored encrypted with the
        // profile's password, so each given.* value is decrypted before it is compared.
        if (FileExists(m.FormsFile()))
            for (const auto& [key, value] : MemIniFile(m.FormsFile()).ReadSectionValues(url + "|/go"))
                if (key.starts_with("given."))
                    fieldLines.push_back(key + "=" + DecryptWithKey(value, "secret"));
        EXPECT_EQ(fieldLines, c.fieldLines);
        EXPECT_EQ(!m.notices.empty(), c.notified);
        // A field gets a colour only when its value is recorded; a refused value leaves it
        // uncoloured.
        EXPECT_EQ(PageDriver::BackgroundOf(m.Field("given")).empty(), c.refused) << "coloured only when recorded";
        if (c.refused)
            EXPECT_NE(errors.find("the value of the field 'given' is not recorded"), std::string::npos) << errors;
        else
            EXPECT_EQ(errors, "");
    }
}

// Profiles renamed or deleted the window's profile and its notification is still on its way: the record
// follows a renamed profile to its new name; a record for a deleted one is not written, and the window says why.
TEST(PageEventsTest, ARecordFollowsARenamedProfileAndTellsWhyWhenItsProfileWasDeleted) {
    struct Case {
        const char* change;
        ProfileOperation operation;
        std::string writtenInto; // empty: dropped
    };
    const Case cases[] = {
        {"renamed", {ProfileOperationKind::Rename, "Home", "Moved", {}}, "Moved"},
        {"deleted", {ProfileOperationKind::Delete, "Home", "", {}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        test::EventsMachine m;
        const std::string url = m.Open("page.html", kPage);
        // The operation runs after the page is open, so the window still holds the name Home when
        // the field is left.
        test::RunProfileOperation(c.operation);
        m.Act([&](UserActions& u) {
            u.Focus(m.Field("given"));
            u.Type("Anna");
            u.Blur();
        });
        const auto boxes = m.machine.boxes.Shown();
        // Exactly one dropped change is reported, and only for the deleted profile.
        EXPECT_EQ(TakeDroppedWindowChanges(), c.writtenInto.empty() ? 1 : 0);
        EXPECT_FALSE(FileExists(m.FormsFile())) << "written under the old name";
        EXPECT_EQ(PageDriver::BackgroundOf(m.Field("given")).empty(), c.writtenInto.empty())
            << "coloured only when recorded";
        if (c.writtenInto.empty()) {
            // A deleted profile gives exactly one message box, owned by the toolbar's window, and
            // no notification.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find("not recorded: the profile 'Home' was deleted"), std::string::npos)
                << boxes[0].text;
            EXPECT_EQ(boxes[0].owner, m.machine.Toolbar().Window()) << "the window's own message";
            EXPECT_TRUE(m.notices.empty());
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        // The record lands in the renamed profile's forms file: DataDir, then the new name, then
        // .ovf.
        EXPECT_EQ(MemIniFile(m.machine.install.DataDir() + c.writtenInto + ".ovf")
                      .ReadString(url + "|/go", "given.value", ""),
                  "Anna");
        EXPECT_EQ(m.notices.size(), 1u);
    }
}

TEST(PageEventsTest, NothingIsRecordedForASwitchedOffSiteOrWithoutAProfile) {
    {
        test::EventsMachine m;
        // The "_" section with ov_disabled=1 switches the local site off before the page opens.
        WriteFileAtomic(m.SitesFile(), "[_]\r\nov_title=_\r\nov_icon=x\r\nov_count=0\r\nov_disabled=1\r\n");
        m.Open("page.html", kPage);
        m.Act([&](UserActions& u) {
            u.Focus(m.Field("given"));
            u.Type("A");
            u.PressEnter();
        });
        EXPECT_FALSE(FileExists(m.FormsFile()));
        EXPECT_TRUE(m.notices.empty());
    }
    {
        test::EventsMachine m;
        // With no profile loaded nothing is written, not even the sites file.
        ThreadProfile()->ClearProfile();
        m.Open("page.html", kPage);
        m.Act([&](UserActions& u) {
            u.Focus(m.Field("given"));
            u.Type("A");
            u.Blur();
        });
        EXPECT_FALSE(FileExists(m.SitesFile()));
        EXPECT_TRUE(m.notices.empty());
    }
}

TEST(PageEventsTest, TheSinksFollowTheGateAndTheirMode) {
    test::EventsMachine m;
    m.Open("page.html", kPage);
    // Inputs but the submit button, the list and the form with an action; only these keep an object.
    EXPECT_EQ(m.pageSink->ConnectionCount(), 8u);
    EXPECT_EQ(m.window.Page()->GetDocument().HeldElementObjects().size(), 8u);
    // The page sink's identity answers as IDispatch.
    EXPECT_EQ(ComPtr<IUnknown>(m.pageSink->Identity()).As<IDispatch>() != nullptr, true);
    void* events = nullptr;
    // Each sink refuses the other sink's event interface.
    EXPECT_EQ(m.pageSink->QueryInterface(DIID_DWebBrowserEvents2, &events), E_NOINTERFACE);
    EXPECT_EQ(m.browserSink->QueryInterface(DIID_HTMLInputTextElementEvents2, &events), E_NOINTERFACE);
    // Invoking the quit dispid as a property get fails with DISP_E_EXCEPTION.
    EXPECT_EQ(m.browserSink->Invoke(DISPID_ONQUIT, DISPATCH_PROPERTYGET, {}, nullptr, nullptr, nullptr),
              DISP_E_EXCEPTION);
    // With the page sink disabled, field events record nothing.
    m.pageSink->SetEnabled(false);
    m.Act([&](UserActions& u) {
        u.Focus(m.Field("given"));
        u.Type("A");
        u.Blur();
    });
    EXPECT_FALSE(FileExists(m.FormsFile()));
    // A browser event of a frame is not the window's.
    EXPECT_EQ(m.browserSink->Invoke(DISPID_DOCUMENTCOMPLETE, DISPATCH_METHOD,
                                    MakeDispParams({Variant(ComPtr<IUnknown>()), Variant("file:///x")}), nullptr,
                                    nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // A form without an action, its submit button and the page's plain elements keep nothing.
    m.Open("plain.html", "<form><input name=a><input type=submit></form><p><br><b>x</b></p>");
    // Only the field a keeps a connection and an element object.
    EXPECT_EQ(m.pageSink->ConnectionCount(), 1u);
    EXPECT_EQ(m.window.Page()->GetDocument().HeldElementObjects().size(), 1u);
    // A page that is no HTML document connects nothing.
    m.Navigate("file://" + m.machine.install.Root().WriteFile("notes.txt", "<input name=x>"));
    // Connecting in page mode to a non-HTML page fails and leaves the sink disabled with no
    // connections.
    EXPECT_FALSE(m.pageSink->Connect(TEventSink::SinkMode::Page));
    EXPECT_FALSE(m.pageSink->Enabled());
    EXPECT_EQ(m.pageSink->ConnectionCount(), 0u);
    // OnQuit disconnects both.
    m.window.Quit();
    // A cookie of -1 marks a sink that is no longer connected.
    EXPECT_EQ(m.pageSink->Cookie(), -1);
    EXPECT_EQ(m.browserSink->Cookie(), -1);
}

// Arguments arrive reversed: with three positional arguments, position 0 maps to rgvarg[2]. With
// named dispids {0, 7} the map becomes {0, 1, 0}, so position 0 takes rgvarg[0] in place.
TEST(PageEventsTest, ArgumentsAreMappedLastFirstWithNamedOnesInPlace) {
    DISPPARAMS params = MakeDispParams({Variant(1), Variant(2), Variant(3)});
    EXPECT_EQ(BuildArgMap(params), (std::vector<size_t>{2, 1, 0}));
    params.rgdispidNamedArgs = {0, 7};
    EXPECT_EQ(BuildArgMap(params), (std::vector<size_t>{0, 1, 0}));
}

// A key too long for a notification is blanked, never cut. With a 300-character key the notice
// keeps the site with code 1 and an empty key; with a 300-character site both are empty with code
// 0.
TEST(PageEventsTest, ANotificationNeverCarriesACutKey) {
    test::EventsMachine m;
    const std::string longKey = "file:///" + std::string(300, 'p') + "|/go";
    NotifyRecorded("_", longKey);
    NotifyRecorded(std::string(300, 's'), "k");
    EXPECT_EQ(m.notices, (std::vector<FormsNotice>{{1, "_", ""}, {0, "", ""}}));
}

} // namespace
} // namespace ovra
