// User actions through the driver: the events they raise, in a browser's order, and injected faults.

#include "platform/dom/PageDriver.h"
#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/PageError.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

// Records "event:element[@connected]" with the value the field shows at that moment.
class Recorder : public PageEventListener {
public:
    // The value is read at delivery time. So a keyup shows the field's text after that key, and a
    // paste shows the text before the pasted characters arrive.
    void OnPageEvent(const PageEvent& event, Element& current) override {
        // "@name" is added when the listener's element is not the source, as when form f hears its
        // field's event.
        std::string line = std::string(PageEventName(event.type)) + ":" + Name(*event.srcElement);
        if (&current != event.srcElement)
            line += "@" + Name(current);
        if (event.dataText)
            line += " data=" + *event.dataText;
        line += " value=" + event.srcElement->Value();
        const Window* window = current.OwnerDocument().ParentWindow(); // none once another page is loaded
        // During a delivery the window must report this very event as its current one.
        if (window && window->Event() != &event)
            line += " (window event missing)";
        log.push_back(line);
    }
    static std::string Name(const Element& e) {
        const std::string* name = e.FindAttribute("name");
        // An element without a name is logged by its tag.
        return name ? *name : e.Tag();
    }
    std::vector<std::string> log;
};

class PageDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Form f and the fields a, b, c, s and out get the recorder. The button go and the
        // paragraph get none.
        driver.Load("<form name=f action=/go><input name=a><input name=b><input type=checkbox name=c>"
                    "<input type=radio name=r value=1><input type=radio name=r value=2>"
                    "<select name=s><option>x<option>y</select><input type=submit name=go></form>"
                    "<input name=out><p id=para>text</p>");
        for (const char* name : {"f", "a", "b", "c", "r", "s", "out"})
            driver.Find(name).AddEventListener(recorder);
        // Find("r") gives only the first radio button, so the second is added by occurrence.
        driver.Find("r", 1).AddEventListener(recorder);
    }
    // Returns the lines so far and leaves the log empty for the next step.
    std::vector<std::string> Take() { return std::exchange(recorder.log, {}); }
    PageDriver driver;
    Recorder recorder;
};

TEST_F(PageDriverTest, TypingAndMovingTheFocus) {
    driver.Focus(driver.Find("a"));
    driver.Type("hi");
    driver.Focus(driver.Find("b"));
    // Each typed character gives one keyup at the field, then one at the form. Focus and blur
    // reach only the field. Moving the focus blurs a before it focuses b.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"focus:a value=", "keyup:a value=h", "keyup:a@f value=h", "keyup:a value=hi",
                                        "keyup:a@f value=hi", "blur:a value=hi", "focus:b value="}));
    // Once the actions end, the window reports no current event.
    EXPECT_EQ(driver.Find("a").OwnerDocument().ParentWindow()->Event(), nullptr);
}

TEST_F(PageDriverTest, CutPasteAndDrop) {
    driver.Focus(driver.Find("a"));
    driver.Paste("abc");
    // Cut returns the field's text. Its event sees the value "abc" before the text is removed.
    EXPECT_EQ(driver.Cut(), "abc");
    driver.DropText(driver.Find("out"), "dropped");
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"focus:a value=", "paste:a value=", "paste:a@f value=", "cut:a value=abc",
                                        "cut:a@f value=abc", "drop:out data=dropped value="}));
    // The drop's data goes into "out" only after its event, which showed an empty value.
    EXPECT_EQ(PageDriver::ValueOf(driver.Find("out")), "dropped");
}

TEST_F(PageDriverTest, BoxesRadioButtonsAndLists) {
    driver.Click(driver.Find("c"));
    EXPECT_TRUE(PageDriver::IsChecked(driver.Find("c")));
    driver.Click(driver.Find("r", 1));
    driver.ChooseOption(driver.Find("s"), 1);
    EXPECT_EQ(PageDriver::SelectionOf(driver.Find("s")), 1);
    // Clicking a box focuses it first and blurs the previously clicked box before the next focus.
    // The checkbox's value is "on" by default. ChooseOption's click already shows the new choice
    // y.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"focus:c value=on", "click:c value=on", "click:c@f value=on", "blur:c value=on",
                                        "focus:r value=2", "click:r value=2", "click:r@f value=2", "blur:r value=2",
                                        "focus:s value=x", "click:s value=y", "click:s@f value=y"}));
    // A plain text field cannot be clicked, and option 2 of a two-option list is out of range.
    // Both throw invalid_argument.
    EXPECT_THROW(driver.Click(driver.Find("a")), std::invalid_argument);
    EXPECT_THROW(driver.ChooseOption(driver.Find("s"), 2), std::invalid_argument);
}

TEST_F(PageDriverTest, SubmitByButtonBlursTheFieldFirst) {
    driver.Focus(driver.Find("a"));
    Take();
    driver.Click(driver.Find("go"));
    // The focused field blurs first. The button's click is heard only at the form, then the form
    // submits once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur:a value=", "click:go@f value=", "submit:f value="}));
    EXPECT_EQ(driver.SubmitCount(driver.Find("f")), 1);
}

TEST_F(PageDriverTest, EnterSubmitsTheFocusedFieldsForm) {
    driver.Focus(driver.Find("b"));
    driver.Type("x");
    Take();
    driver.PressEnter();
    // Enter submits the form of the focused field without blurring it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"submit:f value="}));
    driver.Focus(driver.Find("out"));
    driver.PressEnter(); // outside any form nothing is submitted
    // The blur of b comes from moving the focus to out. PressEnter then adds nothing, because out
    // is in no form.
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur:b value=x", "focus:out value="}));
}

TEST_F(PageDriverTest, RightClickReachesTheConnectedForm) {
    driver.RightClick(driver.Find("go")); // the button itself is not connected
    driver.RightClick(driver.Find("para"));
    // The paragraph is in no form and has no listener, so its right click is logged nowhere.
    EXPECT_EQ(Take(), (std::vector<std::string>{"contextmenu:go@f value="}));
}

TEST_F(PageDriverTest, DisconnectedListenersHearNothing) {
    driver.Find("a").RemoveEventListener(recorder);
    driver.Find("f").RemoveEventListener(recorder);
    driver.Focus(driver.Find("a"));
    driver.Type("x");
    // Removing the listener from both a and its form silences typing in a completely.
    EXPECT_TRUE(Take().empty());
}

TEST_F(PageDriverTest, InjectedFaultsFailOneOperationOfOneElement) {
    Element& a = driver.Find("a");
    PageDriver::InjectFault(a, PageOperation::GetAttribute);
    EXPECT_THROW((void)a.GetAttribute("name"), PageError);
    // An injected fault fails only that operation on that element: other calls on a, and the same
    // call on b, still work.
    EXPECT_NO_THROW((void)a.TagName());
    EXPECT_NO_THROW((void)driver.Find("b").GetAttribute("name"));
    try {
        (void)a.GetAttribute("value");
    } catch (const PageError& error) {
        // The message names the operation and the element's tag.
        EXPECT_NE(std::string(error.what()).find("getAttribute"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("INPUT"), std::string::npos);
    }
    PageDriver::InjectFault(a, PageOperation::Advise);
    Recorder other;
    // An Advise fault makes adding a listener throw.
    EXPECT_THROW(a.AddEventListener(other), PageError);
    // ClearFaults lifts every fault on the element.
    a.ClearFaults();
    EXPECT_NO_THROW((void)a.GetAttribute("name"));
}

TEST_F(PageDriverTest, AFailingListenerDoesNotStopThePage) {
    struct Thrower : PageEventListener {
        void OnPageEvent(const PageEvent&, Element&) override { throw PageError("handler failed"); }
    } thrower;
    driver.Find("a").AddEventListener(thrower);
    driver.Focus(driver.Find("a"));
    // The recorder still logs the focus, and the throw does not escape from Focus.
    EXPECT_EQ(Take(), (std::vector<std::string>{"focus:a value="}));
}

TEST_F(PageDriverTest, AHandlerThatLoadsAnotherPageLetsTheDeliveryEnd) {
    struct Navigator : PageEventListener {
        explicit Navigator(PageDriver& d) : driver(d) {}
        void OnPageEvent(const PageEvent& event, Element&) override {
            if (event.type == PageEventType::KeyUp)
                driver.TopWindow().Load("<p>next</p>", "about:blank"); // as the host navigates
        }
        PageDriver& driver;
    } navigator(driver);
    Element& field = driver.Find("b");
    // The recorder is re-added after the navigator, so on b the navigator hears each keyup before
    // the recorder does.
    field.RemoveEventListener(recorder);
    field.AddEventListener(navigator);
    field.AddEventListener(recorder);
    driver.Focus(field);
    driver.Type("xy"); // the typing ends on the old page, and its keyups reach that page's field and form
    EXPECT_EQ(Take(), (std::vector<std::string>{"focus:b value=", "keyup:b value=x", "keyup:b@f value=x",
                                                "keyup:b value=xy", "keyup:b@f value=xy"}));
    // The page loaded on the first keyup. Afterwards the window has no current event and no field
    // is focused, so typing again throws invalid_argument.
    EXPECT_EQ(driver.GetDocument().Body()->InnerHtml(), "<P>next</P>");
    EXPECT_EQ(driver.TopWindow().Event(), nullptr);
    EXPECT_EQ(driver.Focused(), nullptr); // the field went with its page
    EXPECT_THROW(driver.Type("z"), std::invalid_argument);
}

// A field is found by its name or its id; fields answer before other elements (a box often carries its field's
// word), and of several that answer, the first in page order.
TEST(FindNamedElementTest, FieldsByNameOrIdBeforeOtherElements) {
    PageDriver driver;
    driver.Load("<div id=login title=box><form><input name=login id=login_field title=login>"
                "<input id=fid name=fname title=fname><button id=go name=send title=button>Go</button>"
                "<input name=twin title=twin-input><textarea id=twin title=twin-area></textarea></form>"
                "<p id=para title=para>x</p><p name=other id=twin title=twin-p>y</p></div>");
    const struct {
        const char* word;
        int occurrence;
        const char* found; // its title; null for none
    } cases[] = {
        {"login", 0, "login"},    {"login_field", 0, "login"}, {"login", 1, "box"},   {"fid", 0, "fname"},
        {"fname", 0, "fname"},    {"go", 0, "button"},         {"send", 0, "button"}, {"twin", 0, "twin-input"},
        {"twin", 1, "twin-area"}, {"twin", 2, "twin-p"},       {"twin", 3, nullptr},  {"para", 0, "para"},
        {"other", 0, "twin-p"},   {"LOGIN", 0, nullptr},       {"", 0, nullptr},
    };
    for (const auto& c : cases) {
        // "login" first finds the input before the div that precedes it in page order, and
        // occurrence 1 reaches the div. The twins are found in page order, and occurrence 3 finds
        // nothing. Lookup is case-sensitive, and an empty word finds nothing.
        const Element* found = FindNamedElement(driver.GetDocument(), c.word, c.occurrence);
        if (!c.found) {
            EXPECT_EQ(found, nullptr) << c.word << " #" << c.occurrence;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.word << " #" << c.occurrence;
        EXPECT_EQ(*found->FindAttribute("title"), c.found) << c.word << " #" << c.occurrence;
    }
}

} // namespace
