// The page model through its object interfaces: what the add-on calls, the events it receives through
// connection points, and page failures arriving as failure codes with the page's message.

#include "platform/dom/HtmlFacade.h"
#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/com/IOleCommandTarget.h"
#include "platform/com/IServiceProvider.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlEventIds.h"
#include "platform/dom/PageDriver.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

// Lets a getter's out-parameter be checked in one expression. The value is taken by reference and
// read in the body, so it is the string the call filled, whatever order the arguments are
// evaluated in. On failure the value comes back as it stood before the call.
std::string Text(HRESULT hr, const std::string& value) {
    // gtest evaluates the streamed message only when the check fails, so the error text is taken
    // only after a failed call.
    EXPECT_EQ(hr, S_OK) << TakeErrorInfoText();
    return value;
}

// A sink as the add-on's page sink uses one: it records the DispID and what the window's event says.
class RecordingSink final : public ComObject<IDispatch> {
public:
    // The window is kept so that Invoke can read the event being delivered at that moment.
    explicit RecordingSink(ComPtr<IHTMLWindow2> window) : m_window(std::move(window)) {}
    // Connection points reach the sink by DispID through Invoke, so name lookup is never needed
    // here.
    HRESULT GetIDsOfNames(std::span<const std::string>, std::span<DISPID>) override { return E_NOTIMPL; }
    // Each call appends one line built in a fixed order: the DispID, a mark if the call is not a
    // method call, the source element's name and any dropped text, then the argument count. An
    // example is "-604 src=user args=1".
    HRESULT Invoke(DISPID dispId, uint16_t flags, const DISPPARAMS& params, Variant*, EXCEPINFO*, uint32_t*) override {
        std::string line = std::to_string(dispId);
        if (!(flags & DISPATCH_METHOD))
            line += " not-a-method";
        ComPtr<IHTMLEventObj> event;
        // Outside a delivery the window answers S_OK with no event (see
        // DocumentAnswersItsProperties), and then only the DispID and the argument count are
        // logged.
        if (Succeeded(m_window->get_event(event.Put())) && event) {
            ComPtr<IHTMLElement> source;
            (void)event->get_srcElement(source.Put());
            Variant name;
            (void)source->getAttribute("name", 0, &name);
            line += " src=" + name.ToText();
            ComPtr<IHTMLDataTransfer> transfer;
            (void)event.As<IHTMLEventObj2>()->get_dataTransfer(transfer.Put());
            Variant data;
            (void)transfer->getData("Text", &data);
            if (!data.IsNull())
                line += " data=" + data.ToText();
        }
        // In the expected logs, the element's own sink call has one argument and the same event
        // heard by the form has none. This count is what tells the two lines apart.
        line += " args=" + std::to_string(params.rgvarg.size());
        log.push_back(line);
        return S_OK;
    }
    // Lines in the order the calls arrived. The tests compare the whole vector and clear it to
    // start again.
    std::vector<std::string> log;

protected:
    // The sink answers the three event dispinterfaces the tests advise on with its own IDispatch,
    // so one sink can be connected to fields, lists and forms alike. Any other IID gets null.
    void* QueryOtherInterface(const IID& iid) override {
        const bool event = iid == DIID_HTMLFormElementEvents || iid == DIID_HTMLSelectElementEvents2 ||
                           iid == DIID_HTMLInputTextElementEvents2;
        return event ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    ComPtr<IHTMLWindow2> m_window;
};

// Two forms. In the second, a field named "action" shadows the form's action attribute. The head
// carries a link element, and the submit button is named "go" so that it can be found.
constexpr const char* kPage = R"(<html><head><title>Shop</title><link rel="Shortcut Icon" href="/i.ico"></head>
<body><form name=f action=/Buy><input name=user value=Ann><input type=checkbox name=c>
<input type=radio name=r value=a checked><input type=radio name=r value=b>
<select name=s><option>one<option>two</select><textarea name=t></textarea><input type=submit name=go></form>
<form name=g><input name=action></form><p id=para>x</p></body></html>)";

class HtmlFacadeTest : public ::testing::Test {
protected:
    // The ftp URL checks that the document reports its URL exactly as loaded. The facade document
    // wraps the driver's model document.
    void SetUp() override {
        driver.Load(kPage, "ftp://example.com/shop/");
        doc = DocumentObject(driver.GetDocument());
    }
    // Occurrence counts from 0 among the elements answering to the name.
    ComPtr<IHTMLElement> Named(const char* name, int occurrence = 0) {
        return ElementObject(driver.Find(name, occurrence));
    }
    PageDriver driver;
    ComPtr<IHTMLDocument2> doc;
};

TEST_F(HtmlFacadeTest, DocumentAnswersItsProperties) {
    std::string value;
    EXPECT_EQ(Text(doc->get_URL(&value), value), "ftp://example.com/shop/");
    EXPECT_EQ(Text(doc->get_title(&value), value), "Shop");
    ComPtr<IHTMLLocation> location;
    ASSERT_EQ(doc->get_location(location.Put()), S_OK);
    EXPECT_EQ(Text(location->get_href(&value), value), "ftp://example.com/shop/");

    ComPtr<IHTMLElementCollection> all;
    ASSERT_EQ(doc->get_all(all.Put()), S_OK);
    int32_t length = 0;
    ASSERT_EQ(all->get_length(&length), S_OK);
    // The facade collection has exactly as many items as the model's list of all elements.
    EXPECT_EQ(length, static_cast<int32_t>(driver.GetDocument().All().size()));
    ComPtr<IHTMLElement> first;
    ASSERT_EQ(all->item(0, first.Put()), S_OK);
    EXPECT_EQ(Text(first->get_tagName(&value), value), "HTML");
    ComPtr<IHTMLElement> past;
    // An index past the end is not an error: the call answers S_OK with a null element.
    EXPECT_EQ(all->item(length, past.Put()), S_OK);
    EXPECT_FALSE(past);

    ComPtr<IHTMLElementCollection> forms;
    ASSERT_EQ(doc->get_forms(forms.Put()), S_OK);
    ASSERT_EQ(forms->get_length(&length), S_OK);
    EXPECT_EQ(length, 2);
    ComPtr<IHTMLElement> form;
    ASSERT_EQ(forms->item(0, form.Put()), S_OK);
    EXPECT_TRUE(SameObject(form.Get(), Named("f").Get())); // one object per element

    ComPtr<IHTMLElement> body;
    ASSERT_EQ(doc->get_body(body.Put()), S_OK);
    // The serialised markup upper-cases tag names but keeps attribute names and values as the page
    // wrote them. Only the first 29 characters are compared.
    EXPECT_EQ(Text(body->get_innerHTML(&value), value).substr(0, 29), "<FORM name=f action=/Buy><INP");

    ComPtr<IHTMLWindow2> window;
    ASSERT_EQ(doc->get_parentWindow(window.Put()), S_OK);
    ComPtr<IHTMLDocument2> again;
    ASSERT_EQ(window->get_document(again.Put()), S_OK);
    // Going from the document to its window and back yields the same document object.
    EXPECT_TRUE(SameObject(again.Get(), doc.Get()));
    ComPtr<IHTMLEventObj> noEvent;
    // With no event in delivery the window answers S_OK with a null event, not a failure.
    EXPECT_EQ(window->get_event(noEvent.Put()), S_OK);
    EXPECT_FALSE(noEvent);
}

TEST_F(HtmlFacadeTest, AttributesArriveAsVariants) {
    Variant value;
    ASSERT_EQ(Named("user")->getAttribute("value", 0, &value), S_OK);
    EXPECT_EQ(value, Variant("Ann"));
    ASSERT_EQ(Named("c")->getAttribute("checked", 0, &value), S_OK);
    // A checkbox's "checked" comes back as a boolean false, not as null or text.
    EXPECT_EQ(value, Variant(false));
    ASSERT_EQ(Named("s")->getAttribute("type", 0, &value), S_OK);
    // Only the prefix is checked. The model answers "select-one" for a single-choice list.
    EXPECT_EQ(value.ToText().rfind("select", 0), 0u);
    ASSERT_EQ(Named("user")->getAttribute("title", 0, &value), S_OK);
    // An attribute the element lacks is S_OK with a null variant.
    EXPECT_TRUE(value.IsNull());
    ASSERT_EQ(Named("g")->getAttribute("action", 0, &value), S_OK);
    // Form g has no action attribute, so its field named "action" answers instead. The variant
    // holds that element's object, and its text is "[object]".
    EXPECT_EQ(value.ToText(), "[object]");
    EXPECT_TRUE(SameObject(value.ToUnknown().Get(), Named("action").Get()));

    ASSERT_EQ(Named("user")->setAttribute("value", Variant("Bob"), 0), S_OK);
    // Setting "value" through the object changes what the model field shows.
    EXPECT_EQ(driver.Find("user").Value(), "Bob");
    ASSERT_EQ(Named("c")->setAttribute("checked", Variant(true), 0), S_OK);
    EXPECT_TRUE(driver.Find("c").IsChecked());
}

TEST_F(HtmlFacadeTest, KindsStylesListsFormsAndLinks) {
    // As() yields null for an interface the element's kind does not offer.
    EXPECT_FALSE(Named("user").As<IHTMLSelectElement>());
    EXPECT_FALSE(Named("f").As<IHTMLInputElement>());
    EXPECT_TRUE(Named("f").As<IHTMLFormElement>());

    ComPtr<IHTMLStyle> style;
    ASSERT_EQ(Named("user")->get_style(style.Put()), S_OK);
    ASSERT_EQ(style->put_backgroundColor("#FFCC00"), S_OK);
    ASSERT_EQ(style->put_color("#000000"), S_OK);
    // The background colour is stored lower-cased, so "#FFCC00" reads back from the page as
    // "#ffcc00".
    EXPECT_EQ(PageDriver::BackgroundOf(driver.Find("user")), "#ffcc00");
    std::string colour;
    EXPECT_EQ(Text(style->get_color(&colour), colour), "#000000");
    // An empty colour removes the background from the field's style rather than storing an empty
    // value.
    ASSERT_EQ(style->put_backgroundColor(""), S_OK);
    EXPECT_EQ(PageDriver::BackgroundOf(driver.Find("user")), "");

    const auto list = Named("s").As<IHTMLSelectElement>();
    int32_t n = 0;
    ASSERT_EQ(list->get_length(&n), S_OK);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(list->put_selectedIndex(1), S_OK);
    ASSERT_EQ(list->get_selectedIndex(&n), S_OK);
    EXPECT_EQ(n, 1);
    ComPtr<IHTMLOptionElement> option;
    ASSERT_EQ(list->item(1, option.Put()), S_OK);
    std::string text;
    EXPECT_EQ(Text(option->get_text(&text), text), "two");
    // Option 2 of a two-option list is past the end: S_OK and a null option.
    ASSERT_EQ(list->item(2, option.Put()), S_OK);
    EXPECT_FALSE(option);

    const auto form = Named("f").As<IHTMLFormElement>();
    ComPtr<IHTMLElement> member;
    // Index 1 of "r" is the second radio button. Checking it turns the first one off, because the
    // group stays exclusive.
    ASSERT_EQ(form->item("r", 1, member.Put()), S_OK);
    ASSERT_TRUE(member);
    ASSERT_EQ(member.As<IHTMLInputElement>()->put_checked(true), S_OK);
    EXPECT_FALSE(driver.Find("r", 0).IsChecked());
    // The group has only two buttons, so index 2 answers S_OK with null.
    ASSERT_EQ(form->item("r", 2, member.Put()), S_OK);
    EXPECT_FALSE(member);

    ComPtr<IHTMLElementCollection> all;
    ASSERT_EQ(doc->get_all(all.Put()), S_OK);
    int32_t length = 0;
    ASSERT_EQ(all->get_length(&length), S_OK);
    std::vector<std::string> links;
    // Walks every element and keeps only those offering the link interface. The one link's rel
    // keeps its case, and its href stays as written rather than resolved against the ftp URL.
    for (int32_t i = 0; i < length; ++i) {
        ComPtr<IHTMLElement> e;
        ASSERT_EQ(all->item(i, e.Put()), S_OK);
        if (const auto link = e.As<IHTMLLinkElement>()) {
            std::string rel, href;
            ASSERT_EQ(link->get_rel(&rel), S_OK);
            ASSERT_EQ(link->get_href(&href), S_OK);
            links.push_back(rel + " " + href);
        }
    }
    EXPECT_EQ(links, (std::vector<std::string>{"Shortcut Icon /i.ico"}));
}

TEST_F(HtmlFacadeTest, EventsReachAdvisedSinksByDispId) {
    ComPtr<IHTMLWindow2> window;
    ASSERT_EQ(doc->get_parentWindow(window.Put()), S_OK);
    // One sink is advised on four connection points, so the log shows each delivery in the order
    // it happened.
    auto sink = MakeCom<RecordingSink>(window);
    std::vector<std::pair<ComPtr<IConnectionPoint>, uint32_t>> connections;
    const std::pair<const char*, IID> wanted[] = {{"user", DIID_HTMLInputTextElementEvents2},
                                                  {"t", DIID_HTMLInputTextElementEvents2},
                                                  {"s", DIID_HTMLSelectElementEvents2},
                                                  {"f", DIID_HTMLFormElementEvents}};
    for (const auto& [name, iid] : wanted) {
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(Named(name).As<IConnectionPointContainer>()->FindConnectionPoint(iid, point.Put()), S_OK) << name;
        uint32_t cookie = 0;
        // The cookie is kept so that every connection can be unadvised at the end.
        ASSERT_EQ(point->Advise(ComPtr<IUnknown>(sink).Get(), &cookie), S_OK);
        connections.emplace_back(point, cookie);
    }
    ComPtr<IConnectionPoint> none;
    // A list offers no form-event point, and asking for one answers CONNECT_E_NOCONNECTION.
    EXPECT_EQ(Named("s").As<IConnectionPointContainer>()->FindConnectionPoint(DIID_HTMLFormElementEvents, none.Put()),
              CONNECT_E_NOCONNECTION);

    // Focus and blur reach only the field's own sink. Keyups, pastes and drops reach the field and
    // then form f. The right click on "go" is logged only at the form, because "go" itself is not
    // advised.
    driver.Focus(driver.Find("user"));
    driver.Type("x");
    driver.Focus(driver.Find("t"));
    driver.Paste("p");
    driver.Blur();
    driver.DropText(driver.Find("user"), "dropped");
    driver.RightClick(driver.Find("go"));
    driver.PressEnter();
    EXPECT_EQ(sink->log, (std::vector<std::string>{
                             "-2147418111 src=user args=1",              // focus
                             "-604 src=user args=1",                     // keyup
                             "-604 src=user args=0",                     // keyup, heard by the form
                             "-2147418112 src=user args=1",              // blur
                             "-2147418111 src=t args=1",                 // focus
                             "-2147418084 src=t args=1",                 // paste
                             "-2147418084 src=t args=0",                 // paste, heard by the form
                             "-2147418112 src=t args=1",                 // blur
                             "-2147418087 src=user data=dropped args=1", // drop
                             "-2147418087 src=user data=dropped args=0",
                             "1023 src=go args=0", // the button's right click, at the form
                             "1007 src=f args=0",  // Enter on the focused button submits
                         }));

    // Every connection is unadvised. A later focus on "user" then logs nothing.
    for (auto& [point, cookie] : connections)
        EXPECT_EQ(point->Unadvise(cookie), S_OK);
    sink->log.clear();
    driver.Focus(driver.Find("user"));
    EXPECT_TRUE(sink->log.empty());
}

// A walk for a few kinds of element makes no object for the others, and an element's object lives only while
// someone holds it or it is connected: a page of many plain elements costs nothing for them.
TEST_F(HtmlFacadeTest, ObjectsLiveWhileHeldOrConnected) {
    // A reference to the document's live set, so each later check sees its current size.
    const auto& held = driver.GetDocument().HeldElementObjects();
    ComPtr<IHTMLElementCollection> all;
    ComPtr<IHTMLElementCollection> chosen;
    ASSERT_EQ(doc->get_all(all.Put()), S_OK);
    // The tag filter matches names in any case and creates no element objects while filtering.
    ASSERT_EQ(all->tags({"SELECT", "form", "textarea"}, chosen.Put()), S_OK);
    EXPECT_TRUE(held.empty());
    int32_t length = 0;
    ASSERT_EQ(chosen->get_length(&length), S_OK);
    std::vector<std::string> names;
    for (int32_t i = 0; i < length; ++i) {
        ComPtr<IHTMLElement> element;
        ASSERT_EQ(chosen->item(i, element.Put()), S_OK);
        Variant name;
        ASSERT_EQ(element->getAttribute("name", 0, &name), S_OK);
        names.push_back(name.ToText());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"f", "s", "t", "g"})); // document order
    // Each item's object is released at the end of its loop turn, so none is held afterwards.
    EXPECT_TRUE(held.empty());

    {
        const ComPtr<IHTMLElement> para = Named("para");
        // While para is held, asking again for the same element returns that object, and the set
        // holds exactly one.
        EXPECT_TRUE(SameObject(para.Get(), Named("para").Get())); // one object while it is held
        EXPECT_EQ(held.size(), 1u);
    }
    // Leaving the scope drops the last reference, and the object leaves the set.
    EXPECT_TRUE(held.empty());

    // A point asked for before its element's object is let go of still advises; the connection then lives in
    // the element, though the caller keeps neither.
    ComPtr<IHTMLWindow2> window;
    ASSERT_EQ(doc->get_parentWindow(window.Put()), S_OK);
    auto sink = MakeCom<RecordingSink>(window);
    {
        ComPtr<IConnectionPoint> point;
        // The point and the element object go out of scope at the brace below. The element is
        // still delivered afterwards, and one object stays held, because the connection keeps it
        // alive.
        ASSERT_EQ(Named("user").As<IConnectionPointContainer>()->FindConnectionPoint(DIID_HTMLInputTextElementEvents2,
                                                                                     point.Put()),
                  S_OK);
        uint32_t cookie = 0;
        ASSERT_EQ(point->Advise(ComPtr<IUnknown>(sink).Get(), &cookie), S_OK);
    }
    driver.Focus(driver.Find("user"));
    EXPECT_EQ(sink->log, (std::vector<std::string>{"-2147418111 src=user args=1"}));
    EXPECT_EQ(held.size(), 1u);
}

TEST_F(HtmlFacadeTest, PageFaultsBecomeFailuresWithThePagesMessage) {
    // The fault fails only getAttribute on "user". The facade turns the model's failure into a
    // failing HRESULT.
    PageDriver::InjectFault(driver.Find("user"), PageOperation::GetAttribute);
    Variant value;
    const HRESULT hr = Named("user")->getAttribute("name", 0, &value);
    EXPECT_TRUE(Failed(hr));
    try {
        // CheckPageCall turns the failing HRESULT into a ComError. Its text is the call name, "
        // failed: ", then the page's message naming the operation, the tag and the element's
        // index.
        CheckPageCall(hr, "getAttribute");
        FAIL() << "no error raised";
    } catch (const ComError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "getAttribute failed: page operation 'getAttribute' failed on element INPUT #" +
                      std::to_string(driver.Find("user").Index()));
    }
    // An Advise fault does not stop FindConnectionPoint. The failure shows only when Advise runs.
    PageDriver::InjectFault(driver.Find("t"), PageOperation::Advise);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(
        Named("t").As<IConnectionPointContainer>()->FindConnectionPoint(DIID_HTMLInputTextElementEvents2, point.Put()),
        S_OK);
    // No event reaches this sink, so it is built with no window.
    auto sink = MakeCom<RecordingSink>(ComPtr<IHTMLWindow2>{});
    uint32_t cookie = 0;
    EXPECT_TRUE(Failed(point->Advise(ComPtr<IUnknown>(sink).Get(), &cookie)));
    (void)TakeErrorInfoText();
}

TEST_F(HtmlFacadeTest, ObjectsKeptBeyondTheirPageFailSafely) {
    ComPtr<IHTMLElement> user = Named("user");
    // While the page is loaded, ModelElement maps the object back to the driver's own element.
    EXPECT_EQ(ModelElement(user.Get()), &driver.Find("user"));
    driver.Load("<p>next page</p>");
    doc.Reset();
    std::string tag;
    // After another page loads, the kept object no longer has an element. Its calls fail with
    // error text containing "gone", and it maps to no element.
    EXPECT_TRUE(Failed(user->get_tagName(&tag)));
    EXPECT_EQ(ModelElement(user.Get()), nullptr);
    EXPECT_NE(TakeErrorInfoText().find("gone"), std::string::npos);
}

TEST_F(HtmlFacadeTest, WriteCloseAndPrintPreview) {
    // Written markup replaces the page only at close. A title set between write and close survives
    // the close.
    ASSERT_EQ(doc->write({Variant("<html><body><h1>Report</h1></body></html>")}), S_OK);
    ASSERT_EQ(doc->put_title("Forms"), S_OK);
    ASSERT_EQ(doc->close(), S_OK);
    ComPtr<IHTMLElement> body;
    ASSERT_EQ(doc->get_body(body.Put()), S_OK);
    std::string html;
    EXPECT_EQ(Text(body->get_innerHTML(&html), html), "<H1>Report</H1>");
    const auto command = doc.As<IOleCommandTarget>();
    ASSERT_TRUE(command);
    // Print preview answers S_OK and counts once. The unsupported command id answers
    // OLECMDERR_E_NOTSUPPORTED and is not counted, leaving the count at 1.
    EXPECT_EQ(command->Exec(nullptr, OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr), S_OK);
    EXPECT_EQ(command->Exec(nullptr, 99, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr), OLECMDERR_E_NOTSUPPORTED);
    EXPECT_EQ(driver.GetDocument().PrintPreviewCount(), 1);
}

TEST(HtmlFacadeFramesTest, FramesAreWindowsWithTheirOwnDocumentAndBrowser) {
    // The host gives every frame its browser object as the frame loads; any object serves here.
    std::vector<ComPtr<IUnknown>> browsers;
    // The callback runs for each frame window as it loads. Each frame gets a fresh sink as its
    // browser object, stored in load order.
    PageDriver driver({}, [&](Window& frame) {
        browsers.push_back(ComPtr<IUnknown>(MakeCom<RecordingSink>(ComPtr<IHTMLWindow2>{})));
        SetWindowBrowser(frame, browsers.back());
    });
    driver.AddPage("http://a.example/menu.html", "<input name=m><iframe src=inner.html></iframe>");
    driver.Load("<iframe src=menu.html></iframe><iframe></iframe>", "http://a.example/");
    // A nested frame loads before its parent, so browsers holds inner.html at [0], menu.html at
    // [1] and the empty frame at [2].
    ASSERT_EQ(browsers.size(), 3u); // menu, its inner frame, the empty frame

    const auto doc = DocumentObject(driver.GetDocument());
    ComPtr<IHTMLFramesCollection2> frames;
    ASSERT_EQ(doc->get_frames(frames.Put()), S_OK);
    int32_t length = 0;
    ASSERT_EQ(frames->get_length(&length), S_OK);
    // The collection holds only the top document's own two frames, not the frame nested in
    // menu.html.
    ASSERT_EQ(length, 2);
    ComPtr<IUnknown> item;
    ASSERT_EQ(frames->item(0, item.Put()), S_OK);
    const auto frameWindow = item.As<IHTMLWindow2>();
    ASSERT_TRUE(frameWindow);
    ComPtr<IHTMLDocument2> frameDoc;
    ASSERT_EQ(frameWindow->get_document(frameDoc.Put()), S_OK);
    std::string url;
    ASSERT_EQ(frameDoc->get_URL(&url), S_OK);
    EXPECT_EQ(url, "http://a.example/menu.html");
    // Index 2 is past the two frames: S_OK and null.
    ASSERT_EQ(frames->item(2, item.Put()), S_OK);
    EXPECT_FALSE(item);

    ComPtr<IUnknown> service;
    const auto provider = frameWindow.As<IServiceProvider>();
    ASSERT_EQ(provider->QueryService(SID_SWebBrowserApp, IUnknown::kIid, service.PutVoid()), S_OK);
    EXPECT_TRUE(SameObject(service.Get(), browsers[1].Get())); // the menu's inner frame loaded first
    // Any service id other than SID_SWebBrowserApp answers E_NOINTERFACE.
    EXPECT_EQ(provider->QueryService(IUnknown::kIid, IUnknown::kIid, service.PutVoid()), E_NOINTERFACE);

    // The top window has no browser until the host gives it one.
    ComPtr<IHTMLWindow2> top;
    ASSERT_EQ(doc->get_parentWindow(top.Put()), S_OK);
    EXPECT_EQ(top.As<IServiceProvider>()->QueryService(SID_SWebBrowserApp, IUnknown::kIid, service.PutVoid()),
              E_NOINTERFACE);
    for (const auto& frame : driver.GetDocument().Frames())
        SetWindowBrowser(*frame, {});
}

} // namespace
