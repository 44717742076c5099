// A browser window's page model as the mirror of a live page: loads, frames, in-place changes, page events
// and the batches of the add-on's changes.

#include "platform/host/PageMirror.h"
#include "platform/dom/Document.h"
#include "platform/dom/PageEvents.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/host/HostTestObjects.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

SnapshotNode El(std::uint32_t id, std::uint32_t parent, std::string tag,
                std::vector<std::pair<std::string, std::string>> attributes = {}, std::uint32_t form = 0) {
    SnapshotNode node;
    node.id = id;
    node.parent = parent;
    node.tag = std::move(tag);
    node.attributes = std::move(attributes);
    node.form = form;
    return node;
}

// The top page: a form with a text field, a checkbox and a list, a field outside it, two frames.
LiveFrame TopPage() {
    LiveFrame top{0, -1, 0, true, {"http://127.0.0.1:1/top.html", {}}};
    top.page.nodes = {El(1, 0, "html"),
                      El(2, 1, "body"),
                      El(3, 2, "form", {{"action", "/go"}}),
                      El(4, 3, "input", {{"name", "user"}}, 3),
                      El(5, 3, "input", {{"type", "checkbox"}, {"name", "keep"}}, 3),
                      El(6, 3, "select", {{"name", "s"}}, 3),
                      El(7, 6, "option"),
                      El(8, 6, "option"),
                      El(9, 2, "div"),
                      El(10, 2, "iframe", {{"src", "same.html"}}),
                      El(11, 2, "iframe", {{"src", "http://elsewhere/"}}),
                      El(12, 2, "form", {{"action", "/other"}}),
                      El(13, 12, "input", {{"name", "other"}}, 12)};
    top.page.nodes[7].selected = true;
    return top;
}

LiveFrame SameOriginFrame() {
    LiveFrame frame{1, 0, 10, true, {"http://127.0.0.1:1/same.html", {}}};
    frame.page.nodes = {El(100, 0, "html"), El(101, 100, "body"), El(102, 101, "input", {{"name", "inner"}})};
    return frame;
}

LiveFrame OtherOriginFrame() {
    LiveFrame frame{2, 0, 11, false, {"http://elsewhere/", {}}};
    frame.page.nodes = {El(200, 0, "html"), El(201, 200, "body"), El(202, 201, "input", {{"name", "secret"}})};
    return frame;
}

// Records the model's events on an element, with the field's value and the window context at that time.
struct Recorder : PageEventListener {
    void OnPageEvent(const PageEvent& event, Element& current) override {
        if (event.srcElement != &current)
            return; // bubbled up from a field
        seen.push_back(std::string(PageEventName(event.type)) + ":" + current.Value() +
                       (event.dataText ? "|" + *event.dataText : std::string()));
        contexts.push_back(test::Log().currentContext);
    }
    std::vector<std::string> seen;
    std::vector<void*> contexts;
};

class PageMirrorTest : public ::testing::Test {
protected:
    PageMirrorTest() {
        test::Log() = {};
        HostOptions options;
        options.openToolBands = false;
        options.context.create = [] { return std::make_shared<int>(0); };
        options.context.enter = [](void* context) {
            void* previous = std::exchange(test::Log().currentContext, context);
            return std::shared_ptr<void>(nullptr, [previous](void*) { test::Log().currentContext = previous; });
        };
        host = std::make_unique<BrowserHost>(options);
        window = &host->OpenWindow();
        mirror = std::make_unique<PageMirror>(*window);
        sink = test::AdviseSink(window->Browser());
    }

    void Load(const std::string& key = "doc-1") {
        mirror->BeginNavigation("http://127.0.0.1:1/top.html");
        mirror->CompleteNavigation(key, {TopPage(), SameOriginFrame(), OtherOriginFrame()});
    }
    Document& Top() { return window->Page()->GetDocument(); }
    Element& Top(std::uint32_t id) { return *mirror->FindElement(0, id); }
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : sink->events)
            names.push_back((e.id == DISPID_BEFORENAVIGATE2 ? "before " : "complete ") + e.url +
                            (e.busy ? " busy" : ""));
        return names;
    }

    test::TempRoot root;
    std::unique_ptr<BrowserHost> host;
    BrowserWindow* window = nullptr;
    std::unique_ptr<PageMirror> mirror;
    ComPtr<test::TestSink> sink;
};

TEST_F(PageMirrorTest, ALoadBuildsThePageAndItsFramesAndAnnouncesItOnce) {
    Load();
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "before http://127.0.0.1:1/top.html", "before http://127.0.0.1:1/same.html busy",
                            "before http://elsewhere/ busy", "complete http://127.0.0.1:1/same.html busy",
                            "complete http://elsewhere/ busy", "complete http://127.0.0.1:1/top.html"}));
    EXPECT_EQ(window->ReadyState(), READYSTATE_COMPLETE);
    EXPECT_FALSE(window->Busy());
    EXPECT_EQ(window->LocationURL(), "http://127.0.0.1:1/top.html");
    EXPECT_EQ(Top(3).Controls().size(), 3u);
    EXPECT_EQ(Top(6).SelectedIndex(), 1);
    ASSERT_EQ(Top().Frames().size(), 2u);
    EXPECT_EQ(Top().Frames()[0]->GetDocument().All().back()->Value(), "");
    EXPECT_EQ(*Top().Frames()[0]->GetDocument().All().back()->FindAttribute("name"), "inner");
    // A frame of another origin shows an empty page: nothing of it can be filled or reported.
    EXPECT_EQ(Top().Frames()[1]->GetDocument().Url(), "http://elsewhere/");
    EXPECT_EQ(Top().Frames()[1]->GetDocument().All().size(), 3u);
    EXPECT_EQ(mirror->FindElement(2, 202), nullptr);
    EXPECT_NE(IdentityOf(window->BrowserOf(*Top().Frames()[0]).Get()), IdentityOf(window->Browser().Get()));

    // The same document reported again, and changes to it, announce nothing.
    sink->events.clear();
    Element* user = &Top(4);
    mirror->CompleteNavigation("doc-1", {TopPage()});
    PageUpdate insert;
    insert.node = 3;
    insert.nodes = {El(20, 3, "input", {{"name", "added"}}, 3)};
    EXPECT_EQ(mirror->Update(0, std::vector{insert}).applied, 1);
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(&Top(4), user);
    EXPECT_EQ(Top(3).Controls().size(), 4u);

    // A new document is a new load.
    mirror->BeginNavigation("http://127.0.0.1:1/top.html");
    mirror->CompleteNavigation("doc-2", {TopPage()});
    EXPECT_EQ(sink->events.size(), 2u); // no frame was reported this time
    EXPECT_EQ(Top(3).Controls().size(), 3u);
}

TEST_F(PageMirrorTest, APageEventWritesTheLiveStateThenReachesTheModelInTheWindowsContext) {
    Load();
    Recorder recorder;
    for (std::uint32_t id : {3u, 4u, 5u, 6u, 9u})
        Top(id).AddEventListener(recorder);
    auto event = [](std::uint32_t node, std::optional<PageEventType> type, std::string value = {}) {
        LivePageEvent e;
        e.node = node;
        e.type = type;
        e.state = LiveFieldState{std::move(value), false, -1};
        return e;
    };
    EXPECT_TRUE(mirror->HandleEvent(event(4, PageEventType::Focus)));
    EXPECT_TRUE(mirror->HandleEvent(event(4, std::nullopt, "An"))); // typing: state only, no model event
    EXPECT_EQ(Top(4).Value(), "An");
    EXPECT_TRUE(mirror->HandleEvent(event(4, PageEventType::Blur, "Ann\xC3\xA9")));
    LivePageEvent box = event(5, PageEventType::KeyUp);
    box.state->checked = true;
    EXPECT_TRUE(mirror->HandleEvent(box));
    LivePageEvent drop = event(4, PageEventType::Drop, "x");
    drop.dropText = "dropped";
    EXPECT_TRUE(mirror->HandleEvent(drop));
    LivePageEvent submit = event(3, PageEventType::Submit);
    submit.state.reset();
    submit.fields = {{6, {"", false, 0}}, {13, {"not mine", false, -1}}};
    EXPECT_TRUE(mirror->HandleEvent(submit));
    EXPECT_TRUE(mirror->HandleEvent(event(9, PageEventType::ContextMenu)));

    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"focus:", "blur:Ann\xE9", "keyup:", "drop:x|dropped",
                                                       "submit:", "contextmenu:"}));
    EXPECT_TRUE(Top(5).Checked());
    EXPECT_EQ(Top(6).SelectedIndex(), 0);
    EXPECT_EQ(Top(13).Value(), ""); // a field of another form is not written by this form's submit
    EXPECT_EQ(mirror->ContextElement(), &Top(9));
    for (void* context : recorder.contexts)
        EXPECT_EQ(context, window->Context());
    // The page's own state writes are not the add-on's changes.
    EXPECT_TRUE(mirror->TakeBatches().empty());
}

TEST_F(PageMirrorTest, EventsThatNameNoFittingElementAreRefused) {
    Load();
    Recorder recorder;
    for (std::uint32_t id : {3u, 4u, 9u, 12u})
        Top(id).AddEventListener(recorder);
    struct Case {
        int frame;
        std::uint32_t node;
        PageEventType type;
    };
    const Case refused[] = {
        {0, 999, PageEventType::Focus}, // no such node
        {7, 4, PageEventType::Focus},   // no such frame
        {2, 202, PageEventType::Blur},  // a frame of another origin
        {0, 4, PageEventType::Submit},  // a submit that is no form's
        {0, 9, PageEventType::Focus},   // field events from no field
        {0, 9, PageEventType::Drop},    {0, 4, PageEventType::Click},
    };
    for (const Case& c : refused) {
        LivePageEvent e;
        e.frame = c.frame;
        e.node = c.node;
        e.type = c.type;
        e.state = LiveFieldState{"forged", true, 0};
        EXPECT_FALSE(mirror->HandleEvent(e)) << c.frame << "/" << c.node;
    }
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(Top(4).Value(), "");
}

TEST_F(PageMirrorTest, TheAddOnsChangesComeAsOneBatchPerFrameByPageNodeId) {
    Load();
    Top(4).SetAttribute("value", "Ann", ChangeSource::AddOn);
    Top(4).SetStyleColor(StyleColor::Background, "#ffff00", ChangeSource::AddOn);
    mirror->FindElement(1, 102)->SetAttribute("value", "In", ChangeSource::AddOn);
    Top().Frames()[1]->GetDocument().All().back()->SetAttribute("value", "x", ChangeSource::AddOn);
    const auto batches = mirror->TakeBatches();
    ASSERT_EQ(batches.size(), 2u); // nothing goes to the frame of another origin
    EXPECT_EQ(batches[0].frame, 0);
    ASSERT_EQ(batches[0].changes.size(), 2u);
    EXPECT_EQ(batches[0].changes[0].nodeId, 4u);
    EXPECT_EQ(batches[0].changes[1].property, "style.backgroundColor");
    EXPECT_EQ(batches[1].frame, 1);
    EXPECT_EQ(batches[1].changes[0].nodeId, 102u);
    EXPECT_TRUE(mirror->TakeBatches().empty());
}

TEST_F(PageMirrorTest, AFrameLoadedLaterIsAnnouncedByItsOwnBrowserAndLeavesWithItsElement) {
    Load();
    sink->events.clear();
    PageUpdate insert;
    insert.node = 2;
    insert.before = 10;
    insert.nodes = {El(30, 2, "iframe", {{"src", "late.html"}})};
    (void)mirror->Update(0, std::vector{insert});
    LiveFrame late{3, 0, 30, true, {"http://127.0.0.1:1/late.html", {}}};
    late.page.nodes = {El(300, 0, "html"), El(301, 300, "body"), El(302, 301, "input", {{"name", "late"}})};
    mirror->FrameLoaded(late);

    ASSERT_EQ(Top().Frames().size(), 3u);
    EXPECT_EQ(Top().Frames()[0]->GetDocument().Url(), "http://127.0.0.1:1/late.html");
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[1].id, DISPID_DOCUMENTCOMPLETE);
    EXPECT_EQ(sink->events[1].about, IdentityOf(window->BrowserOf(*Top().Frames()[0]).Get()));
    EXPECT_EQ(window->ReadyState(), READYSTATE_COMPLETE);

    PageUpdate remove;
    remove.kind = PageUpdate::Kind::Remove;
    remove.node = 30;
    (void)mirror->Update(0, std::vector{remove});
    EXPECT_EQ(Top().Frames().size(), 2u);
    EXPECT_EQ(mirror->FrameWindow(3), nullptr);
    EXPECT_FALSE(window->Owns(sink->events[1].about.Get()));
}

// A field that took the focus as the page loaded (autofocus) takes it in the model once the page is announced,
// when the sinks that DocumentComplete connects hear it, as a field the user focuses; a node named as focused
// that is no field of the frame's page is refused.
TEST_F(PageMirrorTest, TheFieldFocusedAsThePageLoadedIsFocusedAfterTheLoad) {
    for (const auto& [focused, expected] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{4, 4}, {9, 0}}) {
        SCOPED_TRACE(focused);
        Recorder recorder;
        sink->onEvent = [&](const test::SeenEvent& event) {
            if (event.id == DISPID_DOCUMENTCOMPLETE && event.about == IdentityOf(window->Browser().Get())) {
                recorder.seen.push_back("complete");
                for (std::uint32_t id : {4u, 9u})
                    Top(id).AddEventListener(recorder);
            }
        };
        LiveFrame top = TopPage();
        top.focused = focused;
        mirror->BeginNavigation("http://127.0.0.1:1/top.html");
        mirror->CompleteNavigation("doc-" + std::to_string(focused), {top});
        Element* focusedNow = nullptr;
        window->Act([&](UserActions& user) { focusedNow = user.Focused(); });
        if (expected) {
            EXPECT_EQ(recorder.seen, (std::vector<std::string>{"complete", "focus:"}));
            EXPECT_EQ(focusedNow, &Top(expected));
            EXPECT_EQ(recorder.contexts.back(), window->Context());
        } else {
            EXPECT_EQ(recorder.seen, (std::vector<std::string>{"complete"}));
            EXPECT_EQ(focusedNow, nullptr);
        }
        for (std::uint32_t id : {4u, 9u})
            Top(id).RemoveEventListener(recorder);
        sink->onEvent = nullptr;
    }
}

// Frame keys come from the page side: a frame that claims a marker (0 is the top page, -1 the top page's parent)
// is left out, on a load and later, and the top page stays as it was.
TEST_F(PageMirrorTest, FramesKeyedAsTheTopPageOrItsParentAreLeftOut) {
    for (const int key : {-1, 0, -7}) {
        SCOPED_TRACE(key);
        LiveFrame forged = SameOriginFrame();
        forged.key = key;
        mirror->BeginNavigation("http://127.0.0.1:1/top.html");
        mirror->CompleteNavigation("doc-" + std::to_string(key), {TopPage(), forged, OtherOriginFrame()});
        Window* top = window->Page();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(mirror->FrameWindow(0), top);
        forged.frameElement = 9; // no frame element: the frame would leave at once, and the top page with it
        mirror->FrameLoaded(forged);
        PageUpdate change;
        change.kind = PageUpdate::Kind::Attribute;
        change.node = 9;
        change.name = "title";
        change.value = "x";
        EXPECT_EQ(mirror->Update(0, std::vector{change}).applied, 1);
        EXPECT_EQ(window->Page(), top);
        EXPECT_EQ(mirror->FrameWindow(0), top);
        if (key != 0) {
            EXPECT_EQ(mirror->FrameWindow(key), nullptr);
        }
        ASSERT_EQ(Top().Frames().size(), 1u); // the frame of another origin alone
        EXPECT_EQ(Top().Frames()[0]->GetDocument().Url(), "http://elsewhere/");
        EXPECT_NE(mirror->FindElement(0, 4), nullptr);
    }
}

} // namespace
} // namespace ovra
