// The page fill: stored entries (values, links, switched-off entries, fields outside forms, a given form
// key), the walk's bookkeeping, the continuation rules for composite values, errors inside a page, and
// locked quick-form files.

#include "engine/FillPage.h"
#include "core/RC6.h"
#include "core/ValueEncryption.h"
#include "platform/com/ComObject.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "tests/engine/FillFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using test::kFilled;
using test::kLinked;

// Profile rows that every test's fixture loads under the profile "Demo". The phone value is
// written as two adjacent literals because a hex escape takes every hex digit after it, so
// "\x07555123" would be a single escape. Joined, the \x07 byte stands between "44" and "555123",
// the two parts the phone tests expect. The birth date and the card expiry appear both whole and
// in parts for the split-field tests.
const test::ProfileRows kRows = {{"FirstName", "Ann"},
                                 {"MiddleName", "Bea"},
                                 {"LastName", "Lee"},
                                 {"Email", "ann@lee.example"},
                                 {"HomePhone", "44\x07"
                                               "555123"},
                                 {"BirthDate", "05/03/1970"},
                                 {"BirthDay", "5"},
                                 {"BirthMonth", "3"},
                                 {"BirthYear", "1970"},
                                 {"CardExpires", "04/29"},
                                 {"CardExpiresMonth", "4"},
                                 {"CardExpiresYear", "2029"},
                                 {"City", "Bath"},
                                 {"CardNumber", "4111111111111111"},
                                 {"CardSecurityCode", "737"},
                                 {"SocialSecurityNo", "078-05-1120"}};

// Forms with action=/go on a page at kUrl read the section kFormKey: tests that store entries
// under it see those entries used. In FieldsOutsideFormsAndAGivenFormKey a given key takes its
// place.
constexpr const char* kUrl = "ftp://example.org/shop/index.html";
constexpr const char* kFormKey = "ftp://example.org/shop|/go";

class FillPageTest : public ::testing::Test {
protected:
    // With the default empty password the fixture writes the profile unlocked. LockedFillPageTest
    // passes "pw" to get an encrypted profile whose password is cached.
    explicit FillPageTest(const std::string& password = "") : machine(kRows, password) {}

    // Loads the page at kUrl and returns what FillPage returns. The tests treat that as the number
    // of fields set from stored entries: fields filled only by their labels add nothing, as the
    // zero in LabelsChooseTheProfileKeys shows.
    int Fill(const std::string& html, FillMode mode = FillMode::Fill, std::string_view formKey = "") {
        page.Load(html, kUrl);
        return FillPage(DocumentObject(page.GetDocument()).Get(), mode, formKey);
    }
    // Store and Stored pass values through EncryptValue and DecryptValue with the same second
    // argument, so tests write and check plain strings. Only the locked test reads the raw file,
    // to see the stored form.
    void Store(const std::string& section, const std::string& key, const std::string& value) {
        IniFile(machine.FormsFile()).WriteString(section, key, EncryptValue(value, ""));
    }
    std::string Stored(const std::string& section, const std::string& key) {
        return DecryptValue(IniFile(machine.FormsFile()).ReadString(section, key, ""), "");
    }
    // occurrence picks among fields that share a name, such as the second button of a radio group.
    std::string Value(const char* name, int occurrence = 0) { return PageDriver::ValueOf(page.Find(name, occurrence)); }
    // An empty colour means the fill left the field's background alone. kFilled marks a field
    // filled from its label and kLinked one set from a stored entry, as the tests below expect.
    std::string Colour(const char* name) { return PageDriver::BackgroundOf(page.Find(name)); }

    test::ProfileMachine machine;
    PageDriver page;
};

// Each label sits in the table cell before its field. "x" is too short to count, so c gets
// nothing, while "Town / City" still picks City. No entries are stored, so the result is 0.
TEST_F(FillPageTest, LabelsChooseTheProfileKeys) {
    EXPECT_EQ(Fill("<form action=/go><table><tr><td>First name:</td><td><input name=a></td></tr>"
                   "<tr><td>E-mail address</td><td><input name=b></td></tr>"
                   "<tr><td>x</td><td><input name=c></td></tr>"
                   "<tr><td>Town / City</td><td><input name=d></td></tr></table></form>"),
              0);
    EXPECT_EQ(Value("a"), "Ann");
    EXPECT_EQ(Colour("a"), kFilled);
    EXPECT_EQ(Value("b"), "ann@lee.example");
    EXPECT_EQ(Value("c"), "");  // a one-character label is no label
    EXPECT_EQ(Colour("c"), ""); // nothing to fill
    EXPECT_EQ(Value("d"), "Bath");
}

// Three stored entries, three counted. a's value entry holds the word "empty", and the field ends
// up blank in spite of its "old" value, coloured kLinked. b's name entry links it to the profile
// key City although its label says First name. c holds both kinds of entry.
TEST_F(FillPageTest, StoredEntriesComeFirstAndCount) {
    Store(kFormKey, "a.value", "empty");
    Store(kFormKey, "b.name", "City");
    Store(kFormKey, "c.value", "typed");
    Store(kFormKey, "c.name", "City");
    EXPECT_EQ(Fill("<form action=/go>First name <input name=a value=old> First name <input name=b>"
                   " First name <input name=c></form>"),
              3);
    EXPECT_EQ(Value("a"), "");
    EXPECT_EQ(Colour("a"), kLinked);
    EXPECT_EQ(Value("b"), "Bath");
    EXPECT_EQ(Value("c"), "typed"); // a value wins over a link
    EXPECT_FALSE(std::filesystem::exists(machine.FormsFile() + ".tmp"));
}

// An entry switched off with a.Del is not applied, so a is filled from its label and counts
// nothing. Afterwards the switch-off, stored as "true", reads back as "City", the key of the name
// entry it covers, and that entry is kept.
TEST_F(FillPageTest, SwitchedOffEntriesAreWrittenAgainAndMatchedByLabel) {
    Store(kFormKey, "a.name", "City");
    Store(kFormKey, "a.Del", "true");
    EXPECT_EQ(Fill("<form action=/go>First name <input name=a></form>"), 0);
    EXPECT_EQ(Value("a"), "Ann");
    EXPECT_EQ(Colour("a"), kFilled);
    EXPECT_EQ(Stored(kFormKey, "a.del"), "City");
    EXPECT_EQ(Stored(kFormKey, "a.name"), "City"); // the entries stay
}

// Unlink mode writes a switch-off for every field with a stored entry. A name entry's switch-off
// holds its profile key ("City") and a value entry's holds "true". Both fields are then filled
// from their labels, so the count is 0.
TEST_F(FillPageTest, UnlinkSwitchesEveryStoredEntryOff) {
    Store(kFormKey, "a.name", "City");
    Store(kFormKey, "b.value", "typed");
    EXPECT_EQ(Fill("<form action=/go>First name <input name=a> First name <input name=b></form>", FillMode::Unlink), 0);
    EXPECT_EQ(Stored(kFormKey, "a.Del"), "City");
    EXPECT_EQ(Stored(kFormKey, "b.Del"), "true");
    EXPECT_EQ(Value("a"), "Ann");
    EXPECT_EQ(Value("b"), "Ann");
    EXPECT_EQ(Colour("b"), kFilled);
}

// With a given form key both forms read the section "given" although their actions differ, and
// they count 2. The third stored entry is not used because c lies outside any form.
TEST_F(FillPageTest, FieldsOutsideFormsAndAGivenFormKey) {
    Store("given", "a.value", "one");
    Store("given", "b.value", "two");
    Store("given", "c.value", "three");
    EXPECT_EQ(Fill("<form action=/x>Name <input name=a></form><form action=/y>Name <input name=b></form>"
                   "First name <input name=c>",
                   FillMode::Fill, "given"),
              2);
    EXPECT_EQ(Value("a"), "one");
    EXPECT_EQ(Value("b"), "two");
    EXPECT_EQ(Value("c"), "Ann"); // outside any form: by its label only
}

// Hidden, submit, reset and button inputs keep their values even with a label before them. h's
// stored value entry is neither applied nor counted.
TEST_F(FillPageTest, FieldsThatAreNeverFilled) {
    Store(kFormKey, "h.value", "x");
    EXPECT_EQ(Fill("<form action=/go>First name <input type=hidden name=h value=k> First name <input type=submit "
                   "name=s value=Go> First name <input type=reset name=r value=R> First name <input value=n>"
                   "First name <input type=button name=b value=B></form>"),
              0);
    EXPECT_EQ(Value("h"), "k");
    EXPECT_EQ(Value("s"), "Go");
    EXPECT_EQ(Value("r"), "R");
    EXPECT_EQ(Value("b"), "B");
}

// A hidden input, or a field the user cannot see, moves the next search past its own name, so the text
// "name=c" between the fields is passed over; a button moves nothing, so the next field's name is found
// there and its label is empty.
TEST_F(FillPageTest, HiddenFieldsMoveTheSearchButButtonsDoNot) {
    for (const auto& [field, expected] : {std::pair{"type=hidden", "Bath"},
                                          {"style='display:none'", "Bath"},
                                          {"hidden", "Bath"},
                                          {"type=button", ""}}) {
        // The div carries the name c so that its text "name=c" stands in the page source before
        // the real field c. The form has no action, and the result of Fill is not checked.
        Fill(std::string("<form>First name <input name=a><div name=c>x</div><input ") + field +
             " name=h> City <input name=c></form>");
        EXPECT_EQ(Value("a"), "Ann");
        EXPECT_EQ(Value("h"), "") << field;
        EXPECT_EQ(Value("c"), expected) << field; // the field named c, not the box before it
    }
}

// A page that shows a name and an e-mail box and hides boxes for the card, its security code and the
// social security number, each in another way, gets only the two boxes the user sees filled: neither the
// labels nor the entries stored for the form reach the others.
TEST_F(FillPageTest, FieldsTheUserCannotSeeAreNeverFilled) {
    // Four fields are hidden in four different ways: a display:none wrapper, a paragraph moved far
    // off the left edge, opacity 0 on the field itself, and the hidden attribute on its paragraph.
    // Each has a label that would match a card or security-number rule.
    const std::string hostile = "<form action=/go><p>First name <input name=name></p>"
                                "<div style='display:none'>Card number <input name=cardnumber></div>"
                                "<p>E-mail <input name=email></p>"
                                "<p style='position:absolute; left:-9999px'>Security code <input name=cvc></p>"
                                "<p>Social security number <input name=ssn style='opacity:0'></p>"
                                "<p hidden>Card number <input name=card2></p></form>";
    // First pass: nothing is stored, so only the labels decide.
    Fill(hostile);
    EXPECT_EQ(Value("name"), "Ann");
    EXPECT_EQ(Value("email"), "ann@lee.example");
    for (const char* unseen : {"cardnumber", "cvc", "ssn", "card2"}) {
        EXPECT_EQ(Value(unseen), "") << unseen;
        EXPECT_EQ(Colour(unseen), "") << unseen;
    }

    // Second pass: value entries for three hidden fields, a name entry linking card2 to
    // CardNumber, and a value entry for the visible email box. Only the last is used, so the count
    // is 1.
    for (const char* unseen : {"cardnumber", "cvc", "ssn"})
        Store(kFormKey, std::string(unseen) + ".value", "stored");
    Store(kFormKey, "card2.name", "CardNumber");
    Store(kFormKey, "email.value", "typed@example.org");
    EXPECT_EQ(Fill(hostile), 1);
    EXPECT_EQ(Value("email"), "typed@example.org");
    for (const char* unseen : {"cardnumber", "cvc", "ssn", "card2"})
        EXPECT_EQ(Value(unseen), "") << unseen;

    // Unlinking passes them over too, as it does hidden inputs: their entries stay as they are.
    EXPECT_EQ(Fill(hostile, FillMode::Unlink), 0);
    EXPECT_EQ(Value("cardnumber"), "");
    // A hidden field with a stored entry gets no switch-off, while the visible email box's value
    // entry gets "true".
    EXPECT_EQ(Stored(kFormKey, "cardnumber.Del"), "");
    EXPECT_EQ(Stored(kFormKey, "email.Del"), "true");
}

TEST_F(FillPageTest, SecondRadioButtonHasNoLabel) {
    EXPECT_EQ(Fill("<form>First name <input name=a> E-mail <input type=radio name=g value=x>"
                   "<input type=radio name=g value=y> City <input name=c></form>"),
              0);
    // Occurrence 1 is the second button of group g.
    EXPECT_EQ(PageDriver::BackgroundOf(page.Find("g", 1)), "");
    EXPECT_EQ(Value("c"), "Bath"); // its label runs from the group's name on
}

// A Full name label followed by two label-less boxes spreads the name: first, middle and last name
// go one to each box.
TEST_F(FillPageTest, FullNameSpreadsOverTheFollowingFields) {
    Fill("<form>Full name <input name=a> <input name=b> <input name=c></form>");
    EXPECT_EQ(Value("a"), "Ann");
    EXPECT_EQ(Value("b"), "Bea");
    EXPECT_EQ(Value("c"), "Lee");
}

// The HomePhone row holds code and number with a \x07 between them. A Phone label followed by a
// label-less box puts the code in the first box and the number in the second.
TEST_F(FillPageTest, PhoneCodeAndNumber) {
    Fill("<form>Phone <input name=a> <input name=b></form>");
    EXPECT_EQ(Value("a"), "44");
    EXPECT_EQ(Value("b"), "555123");
}

TEST_F(FillPageTest, AnotherHostNeverReadsASiteStoredEntry) {
    Store("http://bank.test|/login", "user.value", "ann");
    const std::string html = "<form action=/login>Customer number <input name=user></form>";
    page.Load(html, "http://bank.test@index.localhost:8765/steal.html");
    FillPage(DocumentObject(page.GetDocument()).Get(), FillMode::Fill, "");
    EXPECT_NE(Value("user"), "ann");
    page.Load(html, "http://bank.test/");
    EXPECT_EQ(FillPage(DocumentObject(page.GetDocument()).Get(), FillMode::Fill, ""), 1);
    EXPECT_EQ(Value("user"), "ann");
}

// A field whose name the page text does not hold ("&" is written "&amp;") has no label; the field after it
// is labelled by the text in front of it, reaching back past the last found field when nothing stands
// between them.
TEST_F(FillPageTest, LabelsAfterAFieldThatIsNotFound) {
    Fill("<form>E-mail <input name=e><input name=\"x&amp;y\"> Town <input name=c>"
         "<input name=\"p&amp;q\"><input name=again></form>");
    EXPECT_EQ(Value("e"), "ann@lee.example");
    EXPECT_EQ(Value("x&y"), "");
    EXPECT_EQ(Value("c"), "Bath");
    // again follows p&q directly, so its label reaches back to "Town" and it gets Bath, like c.
    EXPECT_EQ(Value("again"), "Bath");
}

TEST_F(FillPageTest, PhoneSplitsOnceOverThreeBoxes) {
    // The third label-less box is left as it is: the code is not handed out again and the number stays.
    Fill("<form>Phone <input name=a> <input name=b> <input name=c value=keep></form>");
    EXPECT_EQ(Value("a"), "44");
    EXPECT_EQ(Value("b"), "555123");
    EXPECT_EQ(Value("c"), "keep");
}

// Thirty-one options, 1 to 31. BirthDay is "5", so the expected selected index is 4, the fifth
// option, since indices count from 0. The two inputs after the list take BirthMonth and BirthYear.
TEST_F(FillPageTest, BirthDateOverThreeFields) {
    std::string days;
    for (int d = 1; d <= 31; ++d)
        days += "<option>" + std::to_string(d) + "</option>";
    Fill("<form>Date of birth <select name=bday>" + days + "</select><input name=bmon><input name=byear></form>");
    EXPECT_EQ(PageDriver::SelectionOf(page.Find("bday")), 4);
    EXPECT_EQ(Value("bmon"), "3");
    EXPECT_EQ(Value("byear"), "1970");
}

// The options read 101 to 112, so none of them equals the month. CardExpiresMonth is "4", and the
// expected selected index is 3, the fourth option, "104". The year box then gets CardExpiresYear.
TEST_F(FillPageTest, CardExpiryListThenYear) {
    std::string months;
    for (int m = 1; m <= 12; ++m)
        months += "<option>" + std::to_string(100 + m) + "</option>";
    Fill("<form>Expiration date <select name=e1>" + months + "</select><input name=e2year></form>");
    EXPECT_EQ(PageDriver::SelectionOf(page.Find("e1")), 3);
    EXPECT_EQ(Value("e2year"), "2029");
}

// Compared with FullNameSpreadsOverTheFollowingFields, only b's City label is new. a then takes
// the whole name "Ann Bea Lee", b the value of its own label, and the label-less c the last name.
TEST_F(FillPageTest, ALabelBetweenThePartsLowersTheCounters) {
    Fill("<form>Full name <input name=a> City <input name=b> <input name=c></form>");
    EXPECT_EQ(Value("a"), "Ann Bea Lee");
    EXPECT_EQ(Value("b"), "Bath");
    EXPECT_EQ(Value("c"), "Lee"); // the counter went from 3 to 1 over two fields
}

// All six fields have value entries, and reading an attribute of f5 fails. The fill stops there:
// f1 to f4 count 4 and f6 is left empty.
TEST_F(FillPageTest, AnErrorAtTheFifthFieldEndsThePage) {
    const std::string html = "<form action=/go><input name=f1><input name=f2><input name=f3><input name=f4>"
                             "<input name=f5><input name=f6></form>";
    for (const char* name : {"f1", "f2", "f3", "f4", "f5", "f6"})
        Store(kFormKey, std::string(name) + ".value", "v");
    page.Load(html, kUrl);
    PageDriver::InjectFault(page.Find("f5"), PageOperation::GetAttribute);
    EXPECT_EQ(FillPage(DocumentObject(page.GetDocument()).Get(), FillMode::Fill, ""), 4);
    EXPECT_EQ(Value("f6"), "");

    // The raw stored text of f1's entry is kept. On a reloaded page with the same fault, unlink
    // returns 0, and the file must still hold this exact text, with no switch-offs added.
    const std::string before = IniFile(machine.FormsFile()).ReadString(kFormKey, "f1.value", "");
    page.Load(html, kUrl);
    PageDriver::InjectFault(page.Find("f5"), PageOperation::GetAttribute);
    EXPECT_EQ(FillPage(DocumentObject(page.GetDocument()).Get(), FillMode::Unlink, ""), 0);
    EXPECT_EQ(Stored(kFormKey, "f1.Del"), ""); // the switch-offs of the first four are not written
    EXPECT_EQ(IniFile(machine.FormsFile()).ReadString(kFormKey, "f1.value", ""), before);
}

// A document that has no body.
class BodilessDocument final : public ComObject<IHTMLDocument2> {
public:
    // get_all and get_body report success but hand back null, so FillPage meets an empty document
    // rather than a failed call. Every other member shown returns E_NOTIMPL.
    HRESULT get_all(IHTMLElementCollection** all) override {
        *all = nullptr;
        return S_OK;
    }
    HRESULT get_forms(IHTMLElementCollection**) override { return E_NOTIMPL; }
    HRESULT get_body(IHTMLElement** body) override {
        *body = nullptr;
        return S_OK;
    }
    HRESULT get_URL(std::string*) override { return E_NOTIMPL; }
    HRESULT get_title(std::string*) override { return E_NOTIMPL; }
    HRESULT put_title(const std::string&) override { return E_NOTIMPL; }
    HRESULT get_frames(IHTMLFramesCollection2**) override { return E_NOTIMPL; }
    HRESULT get_parentWindow(IHTMLWindow2**) override { return E_NOTIMPL; }
    HRESULT get_location(IHTMLLocation**) override { return E_NOTIMPL; }
    HRESULT write(const std::vector<Variant>&) override { return E_NOTIMPL; }
    HRESULT close() override { return E_NOTIMPL; }
};

// Even in unlink mode, a document without a body counts nothing and no forms file is created.
TEST_F(FillPageTest, ADocumentWithoutBodyFillsNothing) {
    EXPECT_EQ(FillPage(MakeCom<BodilessDocument>().Get(), FillMode::Unlink, ""), 0);
    EXPECT_FALSE(std::filesystem::exists(machine.FormsFile()));
}

// CurrentFocus holds a field name and a value. After the fill, the focused field A reads "Ann"
// there instead of "before".
TEST_F(FillPageTest, TheFocusedFieldsValueIsTakenAfterTheFill) {
    CurrentFocus() = {"A", "before"};
    Fill("<form>First name <input name=A></form>");
    EXPECT_EQ(CurrentFocus().value, "Ann");
}

// The fixture writes the profile with Encrypted=1, with its header value and every row encrypted
// under "pw", and caches "pw" for the profile.
class LockedFillPageTest : public FillPageTest {
protected:
    LockedFillPageTest() : FillPageTest("pw") {}
};

// The raw file does not hold "typed" in plain text, yet the fill applies both entries. The
// switch-offs that unlink writes equal EncryptString of their plain values under "pw", so the test
// relies on that function giving the same text for the same input.
TEST_F(LockedFillPageTest, StoredEntriesAreEncrypted) {
    Store(kFormKey, "a.value", "typed");
    Store(kFormKey, "b.name", "City");
    EXPECT_EQ(IniFile(machine.FormsFile()).ReadString(kFormKey, "a.value", "").find("typed"), std::string::npos);
    EXPECT_EQ(Fill("<form action=/go>Name <input name=a> Name <input name=b></form>"), 2);
    EXPECT_EQ(Value("a"), "typed");
    EXPECT_EQ(Value("b"), "Bath");
    Fill("<form action=/go>Name <input name=a> Name <input name=b></form>", FillMode::Unlink);
    const std::string del = IniFile(machine.FormsFile()).ReadString(kFormKey, "b.Del", "");
    EXPECT_EQ(del, EncryptString("City", "pw"));
    EXPECT_EQ(IniFile(machine.FormsFile()).ReadString(kFormKey, "a.Del", ""), EncryptString("true", "pw"));
}

} // namespace
} // namespace ovra
