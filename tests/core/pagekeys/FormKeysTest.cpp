// The form that holds an element and the action of a form, read through the page's object interfaces.

#include "core/pagekeys/FormKeys.h"
#include "platform/com/ComError.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "tests/fixtures/CorpusPages.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

// The form that holds an element found the long way: climbing its ancestors one call at a time.
ComPtr<IHTMLElement> ClimbToForm(IHTMLElement* element) {
    const auto parentOf = [](IHTMLElement* e) {
        ComPtr<IHTMLElement> parent;
        CheckPageCall(e->get_parentElement(parent.Put()), "parentElement");
        return parent;
    };
    ComPtr<IHTMLElement> current(element);
    for (ComPtr<IHTMLElement> parent = parentOf(current.Get()); parent; parent = parentOf(current.Get())) {
        std::string tag;
        CheckPageCall(current->get_tagName(&tag), "tagName");
        if (tag == "FORM")
            return current;
        current = parent;
    }
    return {};
}

TEST(FormKeysTest, FindParentForm) {
    PageDriver driver;
    driver.Load("<table><tr><td><form name=f><table><tr><td><input name=in></td></tr></table></form></td></tr>"
                "</table><input name=out>");
    const auto form = ElementObject(driver.Find("f"));
    EXPECT_TRUE(SameObject(FindParentForm(ElementObject(driver.Find("in")).Get()).Get(), form.Get()));
    EXPECT_FALSE(FindParentForm(ElementObject(driver.Find("out")).Get()));
    EXPECT_TRUE(SameObject(FindParentForm(form.Get()).Get(), form.Get())); // a form yields itself
    EXPECT_FALSE(FindParentForm(ElementObject(*driver.GetDocument().DocumentElement()).Get()));
    EXPECT_FALSE(FindParentForm(nullptr));
}

// A form the markup opens between a table and its rows is closed at once: the fields of the rows do not stand
// in it, so no form holds them.
TEST(FormKeysTest, FindParentFormOfMisnestedMarkup) {
    PageDriver driver;
    driver.Load("<table><form name=f action=/a><tr><td><input name=in></td></tr></form></table>"
                "<form name=g><div><div><input name=deep></div></div></form>");
    EXPECT_FALSE(FindParentForm(ElementObject(driver.Find("in")).Get()));
    EXPECT_TRUE(SameObject(FindParentForm(ElementObject(driver.Find("deep")).Get()).Get(),
                           ElementObject(driver.Find("g")).Get()));
}

// However deep a field stands, the answer is the one of the climb: in a form around 2,000 levels, and after
// them outside any form.
TEST(FormKeysTest, FindParentFormAtAnyDepth) {
    std::string html = "<form name=f>";
    for (int i = 0; i < 2000; ++i)
        html += "<div>";
    html += "<input name=in>";
    for (int i = 0; i < 2000; ++i)
        html += "</div>";
    html += "</form><input name=out>";
    PageDriver driver;
    driver.Load(html);
    EXPECT_TRUE(SameObject(FindParentForm(ElementObject(driver.Find("in")).Get()).Get(),
                           ElementObject(driver.Find("f")).Get()));
    EXPECT_FALSE(FindParentForm(ElementObject(driver.Find("out")).Get()));
}

// Every element of every page of both corpora gets the form that climbing its ancestors finds.
TEST(FormKeysTest, FindParentFormAsTheClimbOnTheCorpora) {
    int pages = 0;
    for (const char* corpus : {"dev", "labelled"})
        for (const test::CorpusPage& page : test::CorpusPages(corpus)) {
            PageDriver driver;
            driver.Load(page.html);
            for (Element* element : driver.GetDocument().All()) {
                const auto object = ElementObject(*element);
                const auto found = FindParentForm(object.Get());
                const auto climbed = ClimbToForm(object.Get());
                ASSERT_TRUE(found ? SameObject(found.Get(), climbed.Get()) : !climbed)
                    << page.path << ": element #" << element->Index();
            }
            ++pages;
        }
    if (pages == 0)
        GTEST_SKIP() << test::MissingCorpus(test::SharedCorpus("dev"));
}

TEST(FormKeysTest, GetFormAction) {
    struct Case {
        const char* form;
        const char* expected;
    };
    const Case cases[] = {
        {"<form action='/Cgi/Login '>", "/cgi/login"},
        {"<form>", ""},
        // A field named "action" hides the attribute: the opening tag's text is read instead.
        {"<form action='/x' method=post><input name=action>", "/x"},
        {"<form action=\"x y\" method=post><input name=action>", "x y"},
        {"<form action=/X><input name=action>", "/X"},
        {"<form name=actionform><input name=action>", ""},
        {"<form method=post><input name=action>", ""},
    };
    for (const Case& c : cases) {
        PageDriver driver;
        driver.Load(c.form);
        EXPECT_EQ(GetFormAction(ElementObject(*driver.GetDocument().Forms().at(0)).Get()), c.expected) << c.form;
    }
}

TEST(FormKeysTest, FormAndFieldKeys) {
    PageDriver driver;
    driver.Load("<form action=/login.php><input name=User><input type=text></form>",
                "ftp://example.org/shop/index.html?id=3");
    const auto form = ElementObject(*driver.GetDocument().Forms()[0]);
    EXPECT_EQ(MakeFormKey(driver.GetDocument().Url(), form.Get()), "ftp://example.org/shop|/login.php");
    EXPECT_EQ(MakeFieldKey(ElementObject(driver.Find("User")).Get()), "user");
    EXPECT_EQ(MakeFieldKey(ElementObject(*driver.GetDocument().All().back()).Get()), "");
}

TEST(FormKeysTest, PageErrorsPassToTheCaller) {
    PageDriver driver;
    driver.Load("<form action=/a><p><input name=in></p></form>");
    PageDriver::InjectFault(driver.Find("in"), PageOperation::EnclosingForm);
    EXPECT_THROW((void)FindParentForm(ElementObject(driver.Find("in")).Get()), ComError);
    PageDriver::InjectFault(*driver.GetDocument().Forms()[0], PageOperation::GetAttribute);
    try {
        (void)GetFormAction(ElementObject(*driver.GetDocument().Forms()[0]).Get());
        FAIL() << "no error raised";
    } catch (const ComError& error) {
        EXPECT_NE(std::string(error.what()).find("getAttribute"), std::string::npos);
    }
}

} // namespace
