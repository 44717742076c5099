// Pages shown by the real browser engine (offscreen) and mirrored into the page model: the fill reaching the
// page, the user's typing (and a page script's that is no user's), a submit, a drop, frames of both origins, and a
// page that changes after it loaded.

#include "platform/host/qt/LivePage.h"
#include "core/Settings.h"
#include "core/browseraccess/HostWindowContext.h"
#include "engine/FillBrowser.h"
#include "platform/dom/Document.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/qt/LiveInput.h"
#include "platform/host/qt/LivePageView.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/host/HostTestObjects.h"
#include "tests/platform/host/LocalHttpServer.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace ovra {
namespace {

using namespace std::chrono_literals;

// Records the model's events on the elements it is connected to, with the value the model holds then.
struct Recorder : PageEventListener {
    void OnPageEvent(const PageEvent& event, Element& current) override {
        if (event.srcElement != &current)
            return;
        seen.push_back(std::string(PageEventName(event.type)) + ":" + current.Value());
        if (onEvent)
            onEvent(event);
    }
    std::vector<std::string> seen;
    std::function<void(const PageEvent&)> onEvent;
};

class LivePageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PrepareWebEngine();
        static int argc = 1;
        static char name[] = "LivePageTest";
        static char* argv[] = {name, nullptr};
        s_app = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete s_app;
        s_app = nullptr;
    }

    LivePageTest() {
        RegWriteString("ProfilesPath", m_root.Path() + "Profiles/", kSectionCommon);
        m_root.WriteFile("Profiles/Work.ini",
                         "[OvraScribe]\r\n[Personal]\r\nFirstName=Ann\r\nLastName=Lee\r\n[Address]\r\nCity=Bath\r\n"
                         "Country=Germany\r\n");
        InstallPageFill();
        HostOptions options;
        options.context = HostWindowContextHooks();
        options.openToolBands = false;
        m_host = std::make_unique<BrowserHost>(options);
        m_window = &m_host->OpenWindow();
        m_profile = std::make_unique<QWebEngineProfile>();
        m_live = std::make_unique<LivePage>(*m_window, *m_profile);
        m_sink = test::AdviseSink(m_window->Browser());
    }
    ~LivePageTest() override {
        if (m_view)
            m_view->setPage(nullptr);
        m_view.reset();
        m_live.reset();
        m_profile.reset();
    }

    void Serve(const std::string& path, const std::string& html) { m_server.Route(path, {.body = html}); }
    void Open(const std::string& path) {
        m_window->Navigate(m_server.Url(path));
        ASSERT_TRUE(m_live->WaitSettled(30s)) << path;
    }
    // Runs a script of the page's own (its main world) and answers its result.
    QVariant RunPageScript(const QString& script) {
        QVariant result;
        QEventLoop loop;
        m_live->Page().runJavaScript(script, 0, [&](const QVariant& value) {
            result = value;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return result;
    }
    // Runs the event loop until `done` holds; false after the time-out.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < until) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }
    Element& Field(const std::string& name, Window* page = nullptr) {
        for (Element* e : (page ? page : m_window->Page())->GetDocument().All()) {
            if (const std::string* n = e->FindAttribute("name"); n && *n == name)
                return *e;
        }
        throw std::runtime_error("no field " + name);
    }
    // A view that shows the page, as a window does: a page gets focus and input only while one shows it.
    QWebEngineView& ShowInView() {
        m_view = std::make_unique<QWebEngineView>();
        m_view->setPage(&m_live->Page());
        m_view->resize(800, 600);
        m_view->show();
        return *m_view;
    }
    int DocumentCompletes() const {
        int count = 0;
        for (const auto& e : m_sink->events)
            count += e.id == DISPID_DOCUMENTCOMPLETE && e.about == IdentityOf(m_window->Browser().Get());
        return count;
    }
    static inline QApplication* s_app = nullptr;
    test::TempRoot m_root;
    test::LocalHttpServer m_server;
    std::unique_ptr<BrowserHost> m_host;
    BrowserWindow* m_window = nullptr;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<LivePage> m_live;
    std::unique_ptr<QWebEngineView> m_view;
    ComPtr<test::TestSink> m_sink;
};

TEST_F(LivePageTest, AFilledPageShowsValuesChecksSelectionsAndColoursToItsOwnScript) {
    // The second form is built by the page's script: a parser of the markup would not see it. (The script's
    // text splits the field's name, so that the fill finds the field where the form stands, after its label.)
    Serve("/form.html", R"(<html><body><form action="/go">First name <input name=a> Town <input name=c>
        <input type=checkbox name=keep><select name=s><option>one<option>two</select>
        Country <select name=nation><option>France<option>Germany</select></form>
        <noscript><form action="/no"><input name=hidden1></form></noscript>
        <script>document.write('<form action="/late">Town <input name=' + 'late></form>')</script></body></html>)");
    Open("/form.html");
    EXPECT_EQ(DocumentCompletes(), 1);
    EXPECT_EQ(m_window->Page()->GetDocument().Forms().size(), 2u);

    ASSERT_EQ(FillBrowserWithProfile(m_window->Browser().Get(), "Work"), 0);
    Field("keep").SetChecked(true, ChangeSource::AddOn);
    Field("s").SetSelectedIndex(1, ChangeSource::AddOn);
    m_live->Flush();
    ASSERT_TRUE(m_live->WaitSettled(10s));
    const std::string seen = RunPageScript(R"((function () {
        var f = document.forms;
        return [f[0].a.value, f[0].c.value, f[1].late.value, f[0].keep.checked, f[0].s.selectedIndex,
                f[0].nation.selectedIndex,
                getComputedStyle(f[0].a).backgroundColor !== getComputedStyle(f[0].keep).backgroundColor].join('|');
    })())")
                                 .toString()
                                 .toStdString();
    EXPECT_EQ(seen, "Ann|Bath|Bath|true|1|1|true");
    EXPECT_EQ(Field("a").StyleColorOf(StyleColor::Background).size(), 7u);
    EXPECT_EQ(m_live->Mirror().SkippedChanges(), 0);
}

TEST_F(LivePageTest, TypedTextReachesTheModelBeforeTheBlurIsDelivered) {
    Serve("/type.html", "<form action=/go><input name=user><input name=other></form>");
    QWebEngineView& view = ShowInView();
    Open("/type.html");
    Recorder recorder;
    Field("user").AddEventListener(recorder);
    LiveInput user(*m_live, view);
    user.Focus(Field("user"));
    user.Type("Zo\xEB");
    user.Focus(Field("other"));
    // Each key's release comes with what the field holds then (a press of Shift may come first, while the
    // engine gets ready for keys).
    ASSERT_GE(recorder.seen.size(), 5u);
    EXPECT_EQ(recorder.seen.front(), "focus:");
    EXPECT_EQ(std::vector<std::string>(recorder.seen.end() - 4, recorder.seen.end()),
              (std::vector<std::string>{"keyup:Z", "keyup:Zo", "keyup:Zo\xEB", "blur:Zo\xEB"}));
    EXPECT_EQ(RunPageScript("document.forms[0].user.value").toString().toStdString(), "Zo\u00eb");
    EXPECT_EQ(Field("user").Value(), "Zo\xEB");
}

// The engine marks the events of a script's focus(), blur(), editing commands and requestSubmit() as trusted:
// the model hears of no value and no submit that the user did not make, and of those the user made.
TEST_F(LivePageTest, OnlyTheUsersOwnInputChangesValuesAndSubmits) {
    Serve("/planted.html", "<form action=/go><input name=user><input name=pw><input type=submit name=go></form>"
                           "<script>document.forms[0].onsubmit = function () { return false; };</script>");
    QWebEngineView& view = ShowInView();
    Open("/planted.html");
    Recorder recorder;
    for (const char* name : {"user", "pw"})
        Field(name).AddEventListener(recorder);
    m_window->Page()->GetDocument().Forms().at(0)->AddEventListener(recorder);
    RunPageScript(R"(var f = document.forms[0];
        f.user.focus(); f.user.value = 'planted'; f.user.blur();
        f.pw.focus(); document.execCommand('insertText', false, 'planted'); f.pw.blur();
        f.requestSubmit();)");
    ASSERT_TRUE(m_live->WaitReported(10s));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"focus:", "blur:", "focus:", "blur:"}));
    EXPECT_EQ(Field("user").Value(), "");

    recorder.seen.clear();
    LiveInput user(*m_live, view);
    user.Focus(Field("pw"));
    user.Type("x");
    user.Click(Field("go"));
    ASSERT_GE(recorder.seen.size(), 4u);
    EXPECT_EQ(recorder.seen.front(), "focus:planted");
    EXPECT_EQ(std::vector<std::string>(recorder.seen.end() - 3, recorder.seen.end()),
              (std::vector<std::string>{"keyup:plantedx", "blur:plantedx", "submit:"}));
}

TEST_F(LivePageTest, ASubmitIsHandledBeforeTheNextPageLoadsAndItsChangesGoWithTheForm) {
    Serve("/submit.html",
          "<form action=/next><input name=user value=typed><input name=code><input type=submit></form>");
    Serve("/next", "<p>next</p>");
    QWebEngineView& view = ShowInView();
    Open("/submit.html");
    Recorder recorder;
    int requestsAtSubmit = -1;
    recorder.onEvent = [&](const PageEvent&) {
        requestsAtSubmit = m_server.Requests("/next");
        Field("code").SetAttribute("value", "set-in-submit", ChangeSource::AddOn);
    };
    Element& form = *m_window->Page()->GetDocument().Forms().at(0);
    form.AddEventListener(recorder);
    // A script's made-up submit is no user's: nothing is reported.
    RunPageScript("document.forms[0].dispatchEvent(new Event('submit'))");
    LiveInput(*m_live, view).Click(*form.Controls().back());
    ASSERT_TRUE(WaitFor([&] { return m_server.Requests("/next") == 1 && m_live->Settled(); }));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"submit:"}));
    EXPECT_EQ(requestsAtSubmit, 0);
    EXPECT_EQ(m_server.LastQuery("/next"), "user=typed&code=set-in-submit");
    EXPECT_EQ(DocumentCompletes(), 2);
    EXPECT_EQ(m_window->LocationURL(), m_server.Url("/next") + "?user=typed&code=set-in-submit");
}

TEST_F(LivePageTest, ASameOriginFrameIsFilledAndOneOfAnotherOriginLeftAlone) {
    const std::string other = "http://localhost:" + std::to_string(m_server.Port()) + "/frame.html";
    Serve("/frame.html", "<form action=/f>First name <input name=fa></form>");
    Serve("/frames.html", "<iframe src=\"/frame.html\"></iframe><iframe src=\"" + other + "\"></iframe>");
    Open("/frames.html");
    const auto& frames = m_window->Page()->GetDocument().Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]->GetDocument().Url(), other);
    EXPECT_TRUE(frames[1]->GetDocument().Forms().empty());

    ASSERT_EQ(FillBrowserWithProfile(m_window->Browser().Get(), "Work"), 0);
    m_live->Flush();
    ASSERT_TRUE(m_live->WaitSettled(10s));
    EXPECT_EQ(Field("fa", frames[0].get()).Value(), "Ann");
    EXPECT_EQ(RunPageScript("document.querySelector('iframe').contentDocument.forms[0].fa.value").toString(), "Ann");
}

TEST_F(LivePageTest, AScriptsChangesAfterTheLoadReachTheModelWithoutASecondDocumentComplete) {
    Serve("/grow.html", R"(<form action=/go><input name=first></form><script>
        setTimeout(function () {
            var f = document.createElement('input'); f.name = 'added'; f.value = 'x';
            document.forms[0].appendChild(f);
            document.forms[0].first.setAttribute('style', 'color: #ff0000');
        }, 200);</script>)");
    Open("/grow.html");
    Element& first = Field("first");
    ASSERT_TRUE(WaitFor([&] { return m_window->Page()->GetDocument().Forms()[0]->Controls().size() == 2; }));
    EXPECT_EQ(Field("added").Value(), "x");
    EXPECT_EQ(&Field("first"), &first);
    ASSERT_TRUE(WaitFor([&] { return first.StyleColorOf(StyleColor::Text) == "#ff0000"; }));
    // A frame the script adds comes with its page, announced by the frame's own browser only.
    Serve("/late.html", "<form action=/l><input name=inner value=in></form>");
    RunPageScript("var f = document.createElement('iframe'); f.src = '/late.html'; document.body.appendChild(f)");
    ASSERT_TRUE(WaitFor([&] { return m_window->Page()->GetDocument().Frames().size() == 1; }));
    EXPECT_EQ(Field("inner", m_window->Page()->GetDocument().Frames()[0].get()).Value(), "in");
    EXPECT_EQ(DocumentCompletes(), 1);

    // A change for a node the page has removed meanwhile is skipped and counted, never applied elsewhere.
    Element& added = Field("added");
    RunPageScript("document.forms[0].added.remove()");
    ASSERT_TRUE(WaitFor([&] { return m_window->Page()->GetDocument().Forms()[0]->Controls().size() == 1; }));
    added.SetAttribute("value", "late", ChangeSource::AddOn);
    m_live->Flush();
    ASSERT_TRUE(WaitFor([&] { return m_live->Mirror().SkippedChanges() == 1; }));
    EXPECT_EQ(RunPageScript("document.forms[0].first.value").toString(), "");
}

// The rendered page tells which fields the user sees, style sheets included, and the model follows when the
// page shows or hides a field later; the fill passes over those the user cannot see.
TEST_F(LivePageTest, FieldsTheUserCannotSeeAreReportedAsThePageChanges) {
    Serve("/hidden.html", R"(<style>.gone { display: none } .shut { height: 0; overflow: hidden }
        .reader { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0) }</style>
        <form action=/go><p>First name <input name=name></p>
        <div class=gone>Card number <input name=card></div>
        <div class=shut>Security code <input name=cvc></div>
        <p>Social security number <input name=ssn style="position: absolute; left: -5000px"></p>
        <p>Last name <input name=flat style="width: 0; height: 0; border: 0; padding: 0"></p>
        <p style="opacity: 0">Last name <input name=faded></p>
        <p style="visibility: hidden">Last name <input name=unseen><span style="visibility: visible">
        Town <input name=shown></span></p>
        <span class=reader>Last name <input name=reader></span>
        <div id=later class=gone>City <input name=town></div></form>
        <div class=shut><input name=escaped style="position: absolute; left: 10px; top: 10px">
        <input name=cut></div>
        <div class=shut style="position: relative"><input name=held style="position: absolute; top: 10px"></div>)");
    Open("/hidden.html");
    for (const auto& [name, shown] :
         std::vector<std::pair<std::string, bool>>{{"name", true},
                                                   {"card", false},
                                                   {"cvc", false},
                                                   {"ssn", false},
                                                   {"flat", false},
                                                   {"faded", false},
                                                   {"unseen", false},
                                                   {"shown", true},
                                                   {"reader", false},
                                                   {"town", false},
                                                   // a box that clips its content clips only what it positions
                                                   {"escaped", true},
                                                   {"cut", false},
                                                   {"held", false}})
        EXPECT_EQ(Field(name).IsShown(), shown) << name;

    RunPageScript("document.getElementById('later').className = ''; document.forms[0].name.style.opacity = '0'");
    ASSERT_TRUE(WaitFor([&] { return Field("town").IsShown() && !Field("name").IsShown(); }));
    ASSERT_EQ(FillBrowserWithProfile(m_window->Browser().Get(), "Work"), 0);
    m_live->Flush();
    ASSERT_TRUE(m_live->WaitSettled(10s));
    EXPECT_EQ(RunPageScript("[].map.call(document.forms[0].elements, function (f) { return f.value; }).join('|')")
                  .toString()
                  .toStdString(),
              "|||||||Bath||Bath"); // name is no longer seen: only the two town boxes
}

// The browser window's own view of the page (as the window makes it) takes a drop as the user's drag brings it.
// Onto a field whose text the add-on empties as it records the drop, the dropped text is what the live field,
// the page's own script and the model hold afterwards; a drop the add-on leaves alone is the engine's own, the
// text inserted once where the drag pointed.
TEST_F(LivePageTest, ADropInTheWindowsViewEndsWithTheDroppedTextWhereTheAddOnEmptiedTheField) {
    Serve("/drop.html",
          R"(<form action=/go><input type=email name=mail value=old@example.org> <input name=note value=ab>
        </form><script>var heard = [];
        document.forms[0].addEventListener('input', function (e) {
            heard.push(e.target.name + ' ' + e.inputType + ' ' + e.target.value); });</script>)");
    m_view.reset(qobject_cast<QWebEngineView*>(CreateLivePageView(*m_live, [](const QPoint&) {})));
    ASSERT_TRUE(m_view);
    m_view->resize(800, 600);
    m_view->show();
    Open("/drop.html");
    Recorder recorder;
    recorder.onEvent = [&](const PageEvent& event) {
        if (event.type == PageEventType::Drop && event.srcElement == &Field("mail"))
            Field("mail").SetAttribute("value", "", ChangeSource::AddOn); // as the add-on's page events do
    };
    Field("mail").AddEventListener(recorder);
    Field("note").AddEventListener(recorder);
    LiveInput user(*m_live, *m_view);
    user.DropText(Field("mail"), "new@example.org");
    user.DropText(Field("note"), "X");
    // The engine's own drop gives its field the focus; the text put in after the add-on's change leaves the focus
    // where it was, as the page model's drop does, so that the field's next blur records nothing of it again.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"drop:old@example.org", "drop:ab", "focus:ab"}));
    EXPECT_EQ(Field("mail").Value(), "new@example.org");
    const std::string note = Field("note").Value();
    EXPECT_EQ(note.size(), 3u);
    EXPECT_EQ(std::count(note.begin(), note.end(), 'X'), 1);
    EXPECT_EQ(RunPageScript("document.forms[0].mail.value + '|' + document.forms[0].note.value + '|' + "
                            "heard.join(',')")
                  .toString()
                  .toStdString(),
              "new@example.org|" + note + "|mail insertFromDrop new@example.org,note insertFromDrop " + note);
}

// A load that fails leaves the window at the address asked for (its address bar shows it), not at the
// engine's error page.
TEST_F(LivePageTest, AFailedLoadKeepsTheAddressAskedFor) {
    const std::string address = "file://" + m_root.Path() + "missing.html";
    m_window->Navigate(address);
    ASSERT_TRUE(m_live->WaitSettled(30s));
    EXPECT_TRUE(m_live->LoadFailed());
    EXPECT_EQ(m_window->LocationURL(), address);
}

} // namespace
} // namespace ovra
