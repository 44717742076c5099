// The form that holds an element and the action of a form, read through the page's object interfaces.

#include "core/pagekeys/FormKeys.h"
#include "platform/com/ComError.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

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
    PageDriver::InjectFault(*driver.Find("in").Parent(), PageOperation::TagName); // the P around the field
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
