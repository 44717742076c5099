// The shape of innerHTML and outerHTML: what the page text of the form fill cuts labels from.

#include "platform/dom/Document.h"
#include "platform/dom/PageDriver.h"
#include "platform/text/AnsiText.h"

#include <gtest/gtest.h>

using namespace ovra;

namespace {

// Loads the markup inside an html and body wrapper and returns only the body's inner HTML, so the
// expected strings never include the wrapper tags.
std::string BodyHtml(const std::string& body) {
    PageDriver driver;
    driver.Load("<html><body>" + body + "</body></html>");
    return driver.GetDocument().Body()->InnerHtml();
}

// The cases show the serialized form: upper-case tag names, lower-case attribute names, and values
// quoted only when the cases need it (a space, a double quote, an ampersand or an empty value).
// Implied end tags are closed, TBODY is inserted, void elements get no end tag, and bare boolean
// attributes stay bare.
TEST(PageSerializerTest, BodyInnerHtmlShape) {
    struct Case {
        const char* markup;
        const char* expected;
    };
    const Case cases[] = {
        {"<INPUT NAME=\"user\" Type=Text>", "<INPUT name=user type=Text>"},
        {"<input name = 'a b'>", "<INPUT name=\"a b\">"},
        {"<input name=x value=\"\">", "<INPUT name=x value=\"\">"},
        {"<input name='say \"hi\"'>", "<INPUT name=\"say &quot;hi&quot;\">"},
        {"<a href='/q?a=1&b=2'>x</a>", "<A href=\"/q?a=1&amp;b=2\">x</A>"},
        {"Name:&nbsp;<br/>", "Name:&nbsp;<BR>"},
        {"a &lt; b &amp; c", "a &lt; b &amp; c"},
        {"<p>one<p>two", "<P>one</P><P>two</P>"},
        {"<ul><li>a<li>b</ul>", "<UL><LI>a</LI><LI>b</LI></UL>"},
        {"<table><tr><td>x</table>", "<TABLE><TBODY><TR><TD>x</TD></TR></TBODY></TABLE>"},
        {"<img src=a.gif><hr>", "<IMG src=a.gif><HR>"},
        {"<input type=checkbox name=c checked>", "<INPUT type=checkbox name=c checked>"},
        {"<select name=s><option value=1>A<option selected>B</select>",
         "<SELECT name=s><OPTION value=1>A</OPTION><OPTION selected>B</OPTION></SELECT>"},
        {"<textarea name=t>x < y</textarea>", "<TEXTAREA name=t>x &lt; y</TEXTAREA>"},
        {"<!-- note -->x", "<!-- note -->x"},
        {"<custom-tag data-x=1>y</custom-tag>", "<CUSTOM-TAG data-x=1>y</CUSTOM-TAG>"},
        {"<font color=red>Name</font><label for=n>Nom</label>", "<FONT color=red>Name</FONT><LABEL for=n>Nom</LABEL>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BodyHtml(c.markup), c.expected) << c.markup;
}

TEST(PageSerializerTest, EveryFieldNameCanBeFoundInTheLowerCasedBody) {
    // The form fill finds a field by "name=" and the lower-case name, unquoted and followed by a word
    // delimiter, or in double or single quotes.
    PageDriver driver;
    driver.Load("<body><form><input NAME=First type=text><input name='last name'><input name=\"a'b\">"
                "<select name=Sel.1><option>x</select><textarea name=t>x</textarea><input name=end></form></body>");
    const std::string text = AnsiLowerCase(driver.GetDocument().Body()->InnerHtml());
    // Only elements that carry a name attribute are checked; the rest are skipped.
    for (Element* e : driver.GetDocument().All()) {
        const std::string* name = e->FindAttribute("name");
        if (!name)
            continue;
        const std::string n = AnsiLowerCase(*name);
        const auto unquoted = text.find("name=" + n);
        // The character checked is the one just past "name=" (5 characters) and the name. For
        // "first", that is a space before "type".
        const bool found = (unquoted != std::string::npos &&
                            std::string_view(" !\"#&'*,-./:;<=>?[\\]{|}").find(text[unquoted + 5 + n.size()]) !=
                                std::string_view::npos) ||
                           text.find("name=\"" + n + "\"") != std::string::npos ||
                           text.find("name='" + n + "'") != std::string::npos;
        EXPECT_TRUE(found) << n << " in " << text;
    }
}

// Script and style contents are not escaped, so neither the "<" in the script nor the ">" in the
// style becomes an entity.
TEST(PageSerializerTest, ScriptTextStaysRaw) {
    // Raw text is written as it stands: a "<" in a script is not an entity there.
    PageDriver driver;
    driver.Load("<body><script>if (a < b) x();</script><style>p>b{}</style></body>");
    EXPECT_EQ(driver.GetDocument().Body()->InnerHtml(), "<SCRIPT>if (a < b) x();</SCRIPT><STYLE>p>b{}</STYLE>");
}

// Current state replaces the loaded markup. The value and style attributes are written as they are
// now, checked is dropped, selected moves to the second option, and typed textarea text is
// escaped. Changes from the add-on and from the user both show.
TEST(PageSerializerTest, LiveStateIsWrittenInPlaceOfTheMarkup) {
    PageDriver driver;
    driver.Load("<body><form action=/go><input name=u value=old><input type=checkbox name=c checked>"
                "<select name=s><option>a<option>b</select><textarea name=t>x</textarea></form></body>");
    driver.Find("u").SetAttribute("value", "new", ChangeSource::AddOn);
    driver.Find("u").SetStyleColor(StyleColor::Background, "#ffff00", ChangeSource::AddOn);
    driver.Find("c").SetChecked(false, ChangeSource::AddOn);
    driver.Find("s").SetSelectedIndex(1, ChangeSource::AddOn);
    driver.Find("t").SetValue("typed & kept", ChangeSource::User);
    EXPECT_EQ(driver.GetDocument().Body()->InnerHtml(),
              "<FORM action=/go><INPUT name=u value=new style=\"background-color: #ffff00\">"
              "<INPUT type=checkbox name=c><SELECT name=s><OPTION>a</OPTION><OPTION selected>b</OPTION></SELECT>"
              "<TEXTAREA name=t>typed &amp; kept</TEXTAREA></FORM>");
}

TEST(PageSerializerTest, OuterHtmlBeginsWithTheOpeningTag) {
    PageDriver driver;
    // The markup has no body tag, yet Body() is used, so the loaded document must supply one.
    driver.Load("<form name=f action='/cgi/go' method=post><input name=action></form><br>");
    const Document& doc = driver.GetDocument();
    // OuterHtml starts with the element's own tag. The input named "action" leaves the form's
    // action attribute as written.
    EXPECT_EQ(doc.Forms()[0]->OuterHtml(), "<FORM name=f action=/cgi/go method=post><INPUT name=action></FORM>");
    // The node kind is checked first so that the static_cast on the next line only runs on an
    // element.
    EXPECT_EQ(doc.Body()->Children().back()->NodeKind(), Node::Kind::Element);
    EXPECT_EQ(static_cast<const Element*>(doc.Body()->Children().back())->OuterHtml(), "<BR>");
}

} // namespace
