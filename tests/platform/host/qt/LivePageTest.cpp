// Pages shown by the real browser engine (offscreen) and mirrored into the page model: the fill reaching the
// page, the user's typing, a submit, frames of both origins, and a page that changes after it loaded.

#include "platform/host/qt/LivePage.h"
#include "core/Settings.h"
#include "core/browseraccess/HostWindowContext.h"
#include "engine/FillBrowser.h"
#include "platform/dom/Document.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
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
    ComPtr<test::TestSink> m_sink;
};

TEST_F(LivePageTest, AFilledPageShowsValuesChecksSelectionsAndColoursToItsOwnScript) {
    // The second form is built by the page's script: a parser of the markup would not see it.
    Serve("/form.html", R"(<html><body><form action="/go">First name <input name=a> Town <input name=c>
        <input type=checkbox name=keep><select name=s><option>one<option>two</select>
        Country <select name=nation><option>France<option>Germany</select></form>
        <noscript><form action="/no"><input name=hidden1></form></noscript>
        <script>document.write('<form action="/late">Town <input name=late></form>')</script></body></html>)");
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
    EXPECT_FALSE(Field("late").Value().empty());
    EXPECT_EQ(seen, "Ann|Bath|" + Field("late").Value() + "|true|1|1|true");
    EXPECT_EQ(Field("a").StyleColorOf(StyleColor::Background).size(), 7u);
    EXPECT_EQ(m_live->Mirror().SkippedChanges(), 0);
}

TEST_F(LivePageTest, TypedTextReachesTheModelBeforeTheBlurIsDelivered) {
    Serve("/type.html", "<form action=/go><input name=user><input name=other></form>");
    // A page gets focus events only while a view shows it.
    QWebEngineView view;
    view.setPage(&m_live->Page());
    view.resize(400, 300);
    view.show();
    Open("/type.html");
    Recorder recorder;
    Field("user").AddEventListener(recorder);
    RunPageScript("document.forms[0].user.focus()");
    ASSERT_TRUE(WaitFor([&] { return !recorder.seen.empty(); }));
    // The browser's own editing inserts the text, as typing does: trusted input events, no key events
    // (the offscreen view takes no keys).
    RunPageScript("document.execCommand('insertText', false, 'Zo\u00eb')");
    RunPageScript("document.forms[0].other.focus()");
    ASSERT_TRUE(WaitFor([&] { return recorder.seen.size() >= 2; }));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"focus:", "blur:Zo\xEB"}));
    view.setPage(nullptr);
    EXPECT_EQ(Field("user").Value(), "Zo\xEB");
}

TEST_F(LivePageTest, ASubmitIsHandledBeforeTheNextPageLoadsAndItsChangesGoWithTheForm) {
    Serve("/submit.html", "<form action=/next><input name=user value=typed><input name=code></form>");
    Serve("/next", "<p>next</p>");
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
    RunPageScript("document.forms[0].requestSubmit()");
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
