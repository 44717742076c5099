// The page model's collections, attribute semantics, live state, frames, write/close and change log.

#include "platform/dom/Document.h"
#include "platform/dom/PageDriver.h"
#include "platform/dom/PageError.h"
#include "platform/dom/PrintPreview.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

// The page mixes cases (CHECKBOX, /Cgi/Login) and nests a field in a table. Its second form has a
// field named "action" and no method. One input lies outside any form, and a link element sits in
// the body.
constexpr const char* kPage = R"(<html><head><title>Sign in</title></head><body>
<form name=f action="/Cgi/Login" method=post>
 <table><tr><td>Name:</td><td><input name=user value="Ann"></td></tr></table>
 <input type=CHECKBOX name=keep checked>
 <input type=radio name=sex value=female><input type=radio name=sex value=male checked>
 <select name=month><option>Jan<option selected>Feb<option value=3>Mar</select>
 <textarea name=note>hello</textarea>
 <input type=submit value=Go>
</form>
<form id=second><input name=action value=x><input name=q></form>
<input name=loose>
<a href="/x">link</a><link rel="Shortcut Icon" href="/img/site.ico">
</body></html>)";

class PageModelTest : public ::testing::Test {
protected:
    void SetUp() override { driver.Load(kPage, "ftp://example.org/shop/index.html"); }
    Document& doc() { return driver.GetDocument(); }
    PageDriver driver;
};

TEST_F(PageModelTest, CollectionsFollowDocumentOrder) {
    const auto& all = doc().All();
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all[0]->TagName(), "HTML");
    EXPECT_EQ(all[1]->TagName(), "HEAD");
    EXPECT_EQ(all[2]->TagName(), "TITLE");
    EXPECT_EQ(all[3]->TagName(), "BODY");
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->Index(), i);
    ASSERT_EQ(doc().Forms().size(), 2u);
    EXPECT_EQ(*doc().Forms()[0]->FindAttribute("name"), "f");
    EXPECT_EQ(*doc().Forms()[1]->FindAttribute("id"), "second");
    EXPECT_EQ(doc().Body(), all[3]);
    EXPECT_EQ(doc().Title(), "Sign in");
    EXPECT_EQ(doc().Url(), "ftp://example.org/shop/index.html");
    // The root element has no parent element.
    EXPECT_EQ(doc().DocumentElement()->ParentElement(), nullptr);
    EXPECT_EQ(driver.Find("user").ParentElement()->TagName(), "TD");
}

TEST_F(PageModelTest, AttributesReadLiveValues) {
    struct Case {
        const char* element;
        const char* attribute;
        AttributeValue::Kind kind;
        const char* text;
    };
    // Attribute names match in any case. type defaults to "text" and comes back lower-cased.
    // checked is a boolean even on a text field. A missing attribute is null with empty text. A
    // checkbox's value defaults to "on". A list's value is the selected option's text, and a
    // textarea's value is its content.
    const Case cases[] = {
        {"user", "value", AttributeValue::Kind::Text, "Ann"},
        {"user", "VALUE", AttributeValue::Kind::Text, "Ann"},
        {"user", "type", AttributeValue::Kind::Text, "text"},
        {"user", "checked", AttributeValue::Kind::Boolean, "False"},
        {"user", "title", AttributeValue::Kind::Null, ""},
        {"keep", "type", AttributeValue::Kind::Text, "checkbox"},
        {"keep", "checked", AttributeValue::Kind::Boolean, "True"},
        {"keep", "value", AttributeValue::Kind::Text, "on"},
        {"month", "type", AttributeValue::Kind::Text, "select-one"},
        {"month", "value", AttributeValue::Kind::Text, "Feb"},
        {"note", "value", AttributeValue::Kind::Text, "hello"},
        {"note", "type", AttributeValue::Kind::Text, "textarea"},
        {"f", "action", AttributeValue::Kind::Text, "/Cgi/Login"},
        {"second", "action", AttributeValue::Kind::Element, "[object]"},
        {"second", "method", AttributeValue::Kind::Null, ""},
    };
    for (const Case& c : cases) {
        const AttributeValue value = driver.Find(c.element).GetAttribute(c.attribute);
        EXPECT_EQ(value.kind, c.kind) << c.element << "." << c.attribute;
        EXPECT_EQ(value.AsText(), c.text) << c.element << "." << c.attribute;
    }
    // The element answering for the second form's "action" is the model's field of that name.
    EXPECT_EQ(driver.Find("second").GetAttribute("action").element, &driver.Find("action"));
}

TEST_F(PageModelTest, SetAttributeChangesWhatTheFieldShowsWithoutEvents) {
    Element& user = driver.Find("user");
    user.SetAttribute("value", "Bob", ChangeSource::AddOn);
    EXPECT_EQ(user.GetAttribute("value").text, "Bob");
    // SetAttribute changes the live value that the next GetAttribute reads, while FindAttribute
    // still gives the markup's "Ann".
    EXPECT_EQ(*user.FindAttribute("value"), "Ann"); // the markup keeps its own
    Element& note = driver.Find("note");
    note.SetAttribute("value", "", ChangeSource::AddOn);
    EXPECT_EQ(note.Value(), "");
    user.SetAttribute("ov_count", "3", ChangeSource::AddOn);
    // An attribute the page never had is stored too, and it reads back whatever case its name is
    // asked in.
    EXPECT_EQ(user.GetAttribute("OV_COUNT").text, "3");
}

TEST_F(PageModelTest, RadioGroupsStayExclusive) {
    Element& female = driver.Find("sex", 0);
    Element& male = driver.Find("sex", 1);
    EXPECT_TRUE(male.Checked());
    // Checking one button of a group turns the other off, whether the add-on sets it or the user
    // clicks.
    female.SetChecked(true, ChangeSource::AddOn);
    EXPECT_TRUE(female.Checked());
    EXPECT_FALSE(male.Checked());
    driver.Click(male);
    EXPECT_FALSE(female.Checked());
    EXPECT_TRUE(male.Checked());
    // A radio button of the same name in another form is another group.
    driver.Load("<form><input type=radio name=r checked></form><form><input type=radio name=r checked></form>");
    EXPECT_TRUE(driver.Find("r", 0).Checked());
    EXPECT_TRUE(driver.Find("r", 1).Checked());
}

TEST_F(PageModelTest, SelectionListsAndFormItems) {
    Element& month = driver.Find("month");
    EXPECT_EQ(month.Length(), 3);
    EXPECT_EQ(month.SelectedIndex(), 1);
    EXPECT_EQ(month.Item(2)->OptionText(), "Mar");
    // Item(2) has an explicit value of 3, so its value differs from its text "Mar".
    EXPECT_EQ(month.Item(2)->Value(), "3");
    EXPECT_EQ(month.Item(3), nullptr);
    month.SetSelectedIndex(-1, ChangeSource::AddOn);
    EXPECT_LT(month.SelectedIndex(), 0);
    // Index -1 clears the choice, and the list's value becomes empty.
    EXPECT_EQ(month.GetAttribute("value").text, "");

    Element& form = *doc().Forms()[0];
    EXPECT_EQ(form.FormItem("sex", 0), &driver.Find("sex", 0));
    EXPECT_EQ(form.FormItem("sex", 1), &driver.Find("sex", 1));
    // FormItem counts same-named controls of that form from 0. Past the last one it gives null.
    EXPECT_EQ(form.FormItem("sex", 2), nullptr);
    EXPECT_EQ(form.FormItem("loose", 0), nullptr); // outside the form
    EXPECT_EQ(driver.Find("loose").Form(), nullptr);

    driver.Load("<select name=s size=4><option>a<option>b</select><select name=e></select>");
    EXPECT_EQ(driver.Find("s").SelectedIndex(), -1); // a list box shows no choice until one is made
    EXPECT_EQ(driver.Find("e").SelectedIndex(), -1);
}

TEST_F(PageModelTest, StyleColoursAreSetAndRemoved) {
    Element& user = driver.Find("user");
    // The background is stored lower-cased: "#FFFF00" reads back as "#ffff00".
    user.SetStyleColor(StyleColor::Background, "#FFFF00", ChangeSource::AddOn);
    user.SetStyleColor(StyleColor::Text, "#000000", ChangeSource::AddOn);
    EXPECT_EQ(user.StyleColorOf(StyleColor::Background), "#ffff00");
    EXPECT_EQ(user.StyleColorOf(StyleColor::Text), "#000000");
    user.SetStyleColor(StyleColor::Background, "", ChangeSource::AddOn);
    EXPECT_EQ(user.StyleColorOf(StyleColor::Background), "");
    // A colour containing ';' throws PageError instead of being written into the style text.
    EXPECT_THROW(user.SetStyleColor(StyleColor::Text, "red;x:y", ChangeSource::AddOn), PageError);
    driver.Load(R"(<input name=c style="COLOR: red; Background-Color:#ABCDEF">)");
    // Colours from the page's own markup are found whatever the property's case, and are read back
    // exactly as written.
    EXPECT_EQ(PageDriver::BackgroundOf(driver.Find("c")), "#ABCDEF");
    EXPECT_EQ(PageDriver::TextColorOf(driver.Find("c")), "red");
}

TEST_F(PageModelTest, ChangeLogHoldsOnlyTheAddOnsChanges) {
    Element& user = driver.Find("user");
    driver.Focus(user);
    driver.Type("x");                                          // the user's: not logged
    user.SetValue("from the live page", ChangeSource::Mirror); // the mirror's: not logged
    user.SetAttribute("value", "Bob", ChangeSource::AddOn);
    user.SetStyleColor(StyleColor::Background, "#00ff00", ChangeSource::AddOn);
    driver.Find("sex", 0).SetChecked(true, ChangeSource::AddOn);
    doc().SetTitle("T", ChangeSource::AddOn);
    const auto changes = doc().TakeChanges();
    // The five are: value, background, the checked button, the group's other button turning off,
    // and the title.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0].elementIndex, user.Index());
    EXPECT_EQ(changes[0].property, "value");
    EXPECT_EQ(changes[0].value, "Bob");
    EXPECT_EQ(changes[1].property, "style.backgroundColor");
    EXPECT_EQ(changes[2].property, "checked");
    EXPECT_EQ(changes[2].value, "True");
    EXPECT_EQ(changes[3].property, "checked"); // the other button of the group went off
    EXPECT_EQ(changes[3].value, "False");
    // The title change belongs to no element, so it carries kNoElement.
    EXPECT_EQ(changes[4].elementIndex, PageChange::kNoElement);
    // TakeChanges returns the log and empties it.
    EXPECT_TRUE(doc().Changes().empty());
}

TEST_F(PageModelTest, WriteAndCloseReplaceThePageAndKeepOldElementsValid) {
    Element& old = driver.Find("user");
    doc().Write("<html><body><p>Report <b>one</b></p>");
    doc().Write("</body></html>");
    // Written markup stays out of the page until Close.
    EXPECT_EQ(doc().Body()->InnerHtml().find("Report"), std::string::npos); // not before close
    doc().SetTitle("Preview", ChangeSource::AddOn);
    doc().Close();
    EXPECT_EQ(doc().Body()->InnerHtml(), "<P>Report <B>one</B></P>");
    EXPECT_EQ(doc().Title(), "Preview");
    EXPECT_TRUE(doc().Forms().empty());
    // An element reference from the replaced page still answers with its old value.
    EXPECT_EQ(old.Value(), "Ann");
    doc().ExecPrintPreview();
    EXPECT_EQ(doc().PrintPreviewCount(), 1);
}

// The print preview lays the page out as rich text, which reads the "/>" of an unquoted "href=https://a/>" as
// an empty tag: it gets the markup with every attribute value quoted, while the page's own text stays as the
// form fill reads it.
TEST_F(PageModelTest, ThePrintPreviewGetsEveryAttributeValueQuoted) {
    doc().Write("<html><head><title>Logins</title></head><body bgcolor=#FFFFFF><a href=\"https://mail.example/\">"
                "Webmail &#1048;</a><input name=keep type=checkbox checked></body></html>");
    doc().Close();
    std::string shown;
    std::string title;
    // The handler is swapped in for one run, and the returned previous handler is put back
    // afterwards.
    const auto previous = SetPrintPreviewHandler([&](const std::string& html, const std::string& t) {
        shown = html;
        title = t;
    });
    RunPrintPreview(doc());
    SetPrintPreviewHandler(previous);
    EXPECT_EQ(shown, "<HTML><HEAD><TITLE>Logins</TITLE></HEAD><BODY bgcolor=\"#FFFFFF\">"
                     "<A href=\"https://mail.example/\">Webmail &#1048;</A>"
                     "<INPUT name=\"keep\" type=\"checkbox\" checked></BODY></HTML>");
    EXPECT_EQ(title, "Logins");
    EXPECT_EQ(doc().PrintPreviewCount(), 1);
    // The body the form fill reads keeps its unquoted values, "/>" included.
    EXPECT_EQ(doc().Body()->InnerHtml(),
              "<A href=https://mail.example/>Webmail &#1048;</A><INPUT name=keep type=checkbox checked>");
}

TEST(PageFramesTest, EachFrameHasItsOwnWindowAndDocument) {
    PageDriver driver;
    driver.AddPage("http://a.example/menu.html", "<title>Menu</title><input name=m>");
    // The two frame sources of this page resolve differently: "/top.html" against the site root,
    // and "deep.html" against sub/.
    driver.AddPage("http://a.example/sub/inner.html", "<iframe src=/top.html></iframe><iframe src=deep.html>");
    driver.AddPage("http://a.example/sub/deep.html", "<input name=d>");
    driver.Load("<frameset><frame src=menu.html><frame src=sub/inner.html><frame src=missing.html></frameset>",
                "http://a.example/top.html");
    const auto& frames = driver.GetDocument().Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->Parent(), &driver.TopWindow());
    EXPECT_EQ(frames[0]->GetDocument().Title(), "Menu");
    EXPECT_EQ(frames[0]->GetDocument().ParentWindow(), frames[0].get());
    EXPECT_EQ(frames[0]->GetDocument().All().back()->Tag(), "input");
    // A page the driver does not have still gets a document with its URL, but with no forms.
    EXPECT_EQ(frames[2]->GetDocument().Url(), "http://a.example/missing.html");
    EXPECT_TRUE(frames[2]->GetDocument().Forms().empty());
    // The inner page frames the top page again: shown empty, not fetched a second time.
    const auto& inner = frames[1]->GetDocument().Frames();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->GetDocument().Url(), "http://a.example/top.html");
    EXPECT_TRUE(inner[0]->GetDocument().Frames().empty());
    EXPECT_EQ(inner[1]->GetDocument().All().back()->Tag(), "input");
    // The body of a frameset page is the FRAMESET element.
    EXPECT_EQ(driver.GetDocument().Body()->TagName(), "FRAMESET");
}

TEST(PageFramesTest, PagesAndTheirFramesLoadFromFiles) {
    test::TempRoot root;
    root.WriteFile("site/inner.html", "<title>Inner</title><input name=i value='caf\xc3\xa9'>");
    const std::string top = root.WriteFile("site/top.html", "<iframe src=inner.html></iframe><input name=t>");
    PageDriver driver;
    driver.LoadFile(top);
    EXPECT_EQ(driver.GetDocument().Url(), "file://" + top);
    ASSERT_EQ(driver.GetDocument().Frames().size(), 1u);
    const Document& inner = driver.GetDocument().Frames()[0]->GetDocument();
    // The frame's relative src resolves against the top file's directory.
    EXPECT_EQ(inner.Url(), "file://" + root.Path() + "site/inner.html");
    EXPECT_EQ(inner.Title(), "Inner");
    EXPECT_EQ(inner.All().back()->Value(), "caf\xc3\xa9"); // the file's bytes are the page's ANSI text
    // A missing file throws PageError.
    EXPECT_THROW(driver.LoadFile(root.Path() + "no/such/page.html"), PageError);

    // A page from the net cannot frame a local file.
    driver.Load("<iframe src='file://" + root.Path() + "site/inner.html'></iframe>", "http://evil.example/");
    // The frame exists but its document stays empty, with no title.
    EXPECT_TRUE(driver.GetDocument().Frames()[0]->GetDocument().Title().empty());
}

TEST(PageTextTest, TextIsWindows1252AtBothEnds) {
    PageDriver driver;
    // A character outside Windows-1252 is its numeric reference in the model and in the serialised body,
    // where "&" is otherwise escaped.
    driver.Load("<body><p>caf\xe9 &eacute; &euro; &#x4e2d; &amp;#65;</p><input name=\"&#1080;&#1084;&#1103;\" "
                "value=\"\xe9\"></body>");
    // The raw byte and the named reference both become that byte, and &euro; becomes byte 0x80. A
    // hex reference to a character outside the set comes out as its decimal form. An escaped
    // "&amp;" stays escaped.
    EXPECT_EQ(driver.GetDocument().Body()->InnerHtml(),
              "<P>caf\xe9 \xe9 \x80 &#20013; &amp;#65;</P><INPUT name=&#1080;&#1084;&#1103; value=\xe9>");
    // The name keeps the reference text, so Find must be given that same text.
    EXPECT_EQ(driver.Find("&#1080;&#1084;&#1103;").Value(), "\xe9");
}

// The model holds the page a browser that runs scripts shows: the content of "noscript" is text up to its end
// tag, wherever the parser would have put the elements it reads there, and a template's content is not on the
// page. Neither has a field to fill, record or act on.
TEST(PageParsingTest, NoscriptIsTextAndTemplateContentIsNoPartOfThePage) {
    const struct {
        const char* html;
        const char* names; // the fields' names in page order
        const char* body;  // the body as serialised
    } cases[] = {
        {"<form><template><input name=t1></template><input name=a></form>", "a",
         "<FORM><TEMPLATE></TEMPLATE><INPUT name=a></FORM>"},
        {"<form>Code <noscript><input name=captcha> &amp; <b>x</b></noscript><input name=a></form>", "a",
         "<FORM>Code <NOSCRIPT><input name=captcha> &amp; <b>x</b></NOSCRIPT><INPUT name=a></FORM>"},
        // The parser takes an element in a noscript of the head out into the body.
        {"<head><noscript><input name=h><img src=p.gif></noscript></head><body><input name=b>", "b", "<INPUT name=b>"},
        // The end tag in any case and with a blank; without one the page ends in the noscript's text.
        {"<body><noscript><input name=x></NOSCRIPT ><input name=a><noscript><input name=y>", "a",
         "<NOSCRIPT><input name=x></NOSCRIPT><INPUT name=a><NOSCRIPT><input name=y></NOSCRIPT>"},
        {"<body><noscript></noscripts><input name=x></noscript><noscript></noscript><input name=a>", "a",
         "<NOSCRIPT></noscripts><input name=x></NOSCRIPT><NOSCRIPT></NOSCRIPT><INPUT name=a>"},
        {"<select name=s><noscript><option>o</noscript></select><textarea name=t><noscript></textarea>", "s t",
         "<SELECT name=s><OPTION selected>o</OPTION></SELECT><TEXTAREA name=t>&lt;noscript&gt;</TEXTAREA>"},
    };
    // Each case loads into a fresh driver. Form controls are gathered in page order, and every
    // form must own exactly one control, so nothing inside a noscript or a template is counted.
    for (const auto& c : cases) {
        PageDriver driver;
        driver.Load(c.html);
        std::string names;
        for (const Element* e : driver.GetDocument().All())
            if (e->IsFormControl())
                names += (names.empty() ? "" : " ") + *e->FindAttribute("name");
        EXPECT_EQ(names, c.names) << c.html;
        EXPECT_EQ(driver.GetDocument().Body()->InnerHtml(), c.body) << c.html;
        for (const Element* form : driver.GetDocument().Forms())
            EXPECT_EQ(form->Controls().size(), 1u) << c.html;
    }
}

} // namespace
