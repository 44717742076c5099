// Field setting: every kind of field, the day and month rules of selection lists, the reset call and the
// colours, on pages of the page model.

#include "engine/FillField.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "tests/engine/FillFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using test::kFilled;

// Each test gets a profile with FirstName Ann and CardExpiresMonth 4, which is read when Fill is
// given no value, and one page model that each test or case loads.
class FillFieldTest : public ::testing::Test {
protected:
    test::ProfileMachine machine{{{"FirstName", "Ann"}, {"CardExpiresMonth", "4"}}};
    PageDriver page;

    // Passes the document's first form as FillField's form argument unless withForm is false or
    // the page has none; color goes to FillField as the fill colour.
    bool Fill(const char* name, std::string_view key, const std::string& value, const char* color = kFilled,
              bool withForm = true) {
        Element& field = page.Find(name);
        ComPtr<IHTMLElement> form;
        if (withForm && !page.GetDocument().Forms().empty())
            form = ElementObject(*page.GetDocument().Forms().front());
        return FillField(form.Get(), ElementObject(field).Get(), key, value, color);
    }
};

// Options(1, 31) gives 31 entries with "5" at index 4; a placeholder adds one at the front, so
// Options(1, 31, "Day") has 32 and "5" at index 5.
std::string Options(int first, int last, const char* placeholder = nullptr) {
    std::string html = placeholder ? std::string("<option>") + placeholder + "</option>" : "";
    for (int i = first; i <= last; ++i)
        html += "<option>" + std::to_string(i) + "</option>";
    return html;
}

// Twelve month names, or thirteen with a leading "Month" placeholder that moves each month one
// index on.
std::string Months(bool placeholder) {
    std::string html = placeholder ? "<option>Month</option>" : "";
    for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                              "October", "November", "December"})
        html += std::string("<option>") + month + "</option>";
    return html;
}

TEST_F(FillFieldTest, Checkbox) {
    page.Load("<form><input type=checkbox name=c></form>");
    // Nonzero numbers, including -1 and 0.5, and TRUE tick the box; 0, False, a blank and even yes
    // clear it, and FillField reports true either way.
    for (const char* ticks : {"1", "-1", "0.5", "TRUE"}) {
        page.Find("c").SetChecked(false, ChangeSource::User);
        EXPECT_TRUE(Fill("c", "", ticks));
        EXPECT_TRUE(PageDriver::IsChecked(page.Find("c"))) << ticks;
    }
    for (const char* clears : {"0", "False", "yes", " "}) {
        page.Find("c").SetChecked(true, ChangeSource::User);
        EXPECT_TRUE(Fill("c", "", clears));
        EXPECT_FALSE(PageDriver::IsChecked(page.Find("c"))) << clears;
    }
}

TEST_F(FillFieldTest, RadioGroupTicksTheFirstMemberWhoseValueHoldsTheValue) {
    // Here "female" comes first and holds "male", so it is the member ticked; on the second page
    // the exact "male" is first and the other stays clear.
    page.Load("<form><input type=radio name=g value=female><input type=radio name=g value=male></form>");
    EXPECT_TRUE(Fill("g", "", "male"));
    EXPECT_TRUE(PageDriver::IsChecked(page.Find("g", 0)));
    EXPECT_EQ(PageDriver::BackgroundOf(page.Find("g", 0)), kFilled);
    // No member holds "other", and without its form the group is not filled; both give false.
    EXPECT_FALSE(Fill("g", "", "other"));
    EXPECT_FALSE(Fill("g", "", "male", kFilled, false)); // without its form

    page.Load("<form><input type=radio name=g value=male><input type=radio name=g value=female></form>");
    EXPECT_TRUE(Fill("g", "", "male"));
    EXPECT_TRUE(PageDriver::IsChecked(page.Find("g", 0)));
    EXPECT_FALSE(PageDriver::IsChecked(page.Find("g", 1)));
}

TEST_F(FillFieldTest, SelectionListsByTextAndByDayOrMonthNumber) {
    struct Case {
        std::string options;
        const char* key;
        const char* value;
        int expected;
    };
    // A month number picks number minus one on 12 entries and the number itself with a
    // placeholder, so "03" gives 2 or 3. Numbers past the list, and the day rule on a list of
    // neither 31 nor 32 entries, leave -1. Other keys match option text, as " MARCH " finds March.
    const Case cases[] = {
        {Months(false), "BirthMonth", "03", 2},
        {Months(true), "BirthMonth", "03", 3},
        {Months(false), "CardExpiresMonth", "12", 11},
        {Months(false), "CardExpiresMonth", "13", -1}, // beyond the list: the selection stays
        {Months(false), "BirthDay", "03", -1},         // the day rule needs 31 or 32 entries
        {Months(false), "Country", " MARCH ", 2},
        {Options(1, 31), "BirthDay", "5", 4},
        {Options(1, 31), "BirthDay", "05", 4},
        {Options(1, 31, "Day"), "BirthDay", "05", 5},
        {Options(1, 31), "BirthDay", "2", 1},
        {Options(1, 31), "Country", "99", -1},
        {Months(false), "", "CardExpiresMonth", -1},
    };
    for (const Case& c : cases) {
        page.Load("<form><select name=s>" + c.options + "</select></form>");
        // Clearing the selection first makes a case that selects nothing show as -1.
        page.Find("s").SetSelectedIndex(-1, ChangeSource::User);
        EXPECT_TRUE(Fill("s", c.key, c.value)) << c.key << " " << c.value;
        EXPECT_EQ(PageDriver::SelectionOf(page.Find("s")), c.expected) << c.key << " " << c.value;
        // The field is coloured even when no option was chosen.
        EXPECT_EQ(PageDriver::BackgroundOf(page.Find("s")), kFilled);
    }
}

TEST_F(FillFieldTest, ValueFromTheProfileWhenNoneIsGiven) {
    page.Load("<form><select name=m>" + Months(false) + "</select><input name=t></form>");
    page.Find("m").SetSelectedIndex(-1, ChangeSource::User);
    // An empty value takes the key's profile value: CardExpiresMonth 4 selects index 3, and the
    // lower-case key firstname still finds Ann.
    EXPECT_TRUE(Fill("m", "CardExpiresMonth", ""));
    EXPECT_EQ(PageDriver::SelectionOf(page.Find("m")), 3);
    EXPECT_TRUE(Fill("t", "firstname", ""));
    EXPECT_EQ(PageDriver::ValueOf(page.Find("t")), "Ann");
}

TEST_F(FillFieldTest, TextFieldsAndTheEmptyValue) {
    page.Load("<form><input name=t value=x><textarea name=a></textarea><input type=password name=p></form>");
    // Only lower-case "empty" empties the field; "Empty" is written as given.
    EXPECT_TRUE(Fill("t", "", "empty"));
    EXPECT_EQ(PageDriver::ValueOf(page.Find("t")), "");
    EXPECT_TRUE(Fill("t", "", "Empty"));
    EXPECT_EQ(PageDriver::ValueOf(page.Find("t")), "Empty");
    EXPECT_TRUE(Fill("a", "", "line"));
    EXPECT_EQ(PageDriver::ValueOf(page.Find("a")), "line");
    EXPECT_TRUE(Fill("p", "", "secret"));
    EXPECT_EQ(PageDriver::ValueOf(page.Find("p")), "secret");
    // The text colour follows the fill colour: black under kFilled, white under the dark #000080.
    EXPECT_EQ(PageDriver::TextColorOf(page.Find("p")), "#000000");
    EXPECT_TRUE(Fill("p", "", "x", "#000080"));
    EXPECT_EQ(PageDriver::TextColorOf(page.Find("p")), "#ffffff");
}

TEST_F(FillFieldTest, NothingToSetAndTheResetCall) {
    page.Load("<form><input name=t value=x><select name=s>" + Months(false) + "</select></form>");
    // With neither a value nor a profile entry for an empty key, FillField returns false and
    // leaves value and colour alone.
    EXPECT_FALSE(Fill("t", "", ""));
    EXPECT_EQ(PageDriver::ValueOf(page.Find("t")), "x");
    EXPECT_EQ(PageDriver::BackgroundOf(page.Find("t")), "");

    ASSERT_TRUE(Fill("s", "", "May"));
    // A blank value with an empty colour is the reset call: it keeps the selection (May, index 4)
    // but clears the background, sets black text and still returns true.
    EXPECT_TRUE(Fill("s", "", " ", ""));
    EXPECT_EQ(PageDriver::SelectionOf(page.Find("s")), 4);
    EXPECT_EQ(PageDriver::BackgroundOf(page.Find("s")), "");
    EXPECT_EQ(PageDriver::TextColorOf(page.Find("s")), "#000000");
}

TEST_F(FillFieldTest, PageErrorsGiveFalse) {
    page.Load("<form><input name=t></form>");
    // A failing SetAttribute on the page makes FillField return false.
    PageDriver::InjectFault(page.Find("t"), PageOperation::SetAttribute);
    EXPECT_FALSE(Fill("t", "", "v"));
}

} // namespace
} // namespace ovra
