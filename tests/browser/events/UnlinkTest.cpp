// The automation object of the context menu: a right click on an input field of a form switches its stored
// entry off and empties it, on anything else every stored entry of the page goes; it acts only for the current
// profile, never on an element of a page no longer shown, and always consumes the right-clicked element.

#include "browser/events/PageFieldEvents.h"
#include "browser/events/TOvraCom.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "platform/fs/Files.h"
#include "tests/browser/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

constexpr char kPage[] = "<form action=/go>Colour <input name=colour> Size <input name=size>"
                         "<select name=kind><option>a</option></select></form><input name=search>";

class UnlinkTest : public ::testing::Test {
protected:
    UnlinkTest() {
        url = m.Open("page.html", kPage);
        formKey = url + "|/go";
        WriteFileAtomic(m.FormsFile(), "[" + formKey + "]\r\ncolour.value=red\r\n");
    }
    HRESULT RightClickAndUnlink(const std::string& name) {
        m.Act([&](UserActions& u) { u.RightClick(m.Field(name)); });
        return MakeCom<TOvraCom>()->Unlink(WindowObject(*m.window.Page()).Get());
    }
    std::string Stored(const std::string& key) const {
        return MemIniFile(m.FormsFile()).ReadString(formKey, key, "(none)");
    }

    test::EventsMachine m;
    std::string url;
    std::string formKey;
};

TEST_F(UnlinkTest, AStoredFieldIsSwitchedOffAndEmptied) {
    m.Act([&](UserActions& u) {
        u.Focus(m.Field("colour"));
        u.Type("x");
    });
    ASSERT_EQ(RightClickAndUnlink("colour"), S_OK);
    EXPECT_EQ(Stored("colour.Del"), "true");
    EXPECT_EQ(Stored("colour.value"), "red");
    EXPECT_EQ(m.Field("colour").Value(), "");
    EXPECT_EQ(PageDriver::BackgroundOf(m.Field("colour")), "");
    EXPECT_EQ(m.notices.back(), (test::FormsNotice{2, "_", formKey}));
    EXPECT_EQ(ContextElement(), nullptr);
}

TEST_F(UnlinkTest, AFieldWithNothingStoredIsEmptiedAndNothingWritten) {
    const std::string before = ReadFileBytes(m.FormsFile());
    ASSERT_EQ(RightClickAndUnlink("size"), S_OK);
    EXPECT_EQ(ReadFileBytes(m.FormsFile()), before);
    EXPECT_EQ(m.notices.size(), 1u);
}

TEST_F(UnlinkTest, AFieldOutsideAFormIsLeftAloneAndAnythingElseUnlinksThePage) {
    ASSERT_EQ(RightClickAndUnlink("search"), S_OK);
    EXPECT_EQ(Stored("colour.Del"), "(none)");
    EXPECT_TRUE(m.notices.empty());
    EXPECT_EQ(ContextElement(), nullptr);

    ASSERT_EQ(RightClickAndUnlink("kind"), S_OK); // a selection list: the whole page
    EXPECT_NE(Stored("colour.Del"), "(none)");
}

TEST_F(UnlinkTest, NothingHappensForAnotherProfileThanTheCurrentOne) {
    RegWriteString("CurrentProfile", "Other", kSectionCommon);
    ASSERT_EQ(RightClickAndUnlink("colour"), S_OK);
    EXPECT_EQ(Stored("colour.Del"), "(none)");
    EXPECT_EQ(m.Field("colour").Value(), "");
    EXPECT_TRUE(m.notices.empty());
    EXPECT_EQ(ContextElement(), nullptr);
}

TEST_F(UnlinkTest, AnElementOfAPageNoLongerShownIsNotActedOn) {
    m.Act([&](UserActions& u) { u.RightClick(m.Field("colour")); });
    m.Open("other.html", "<form action=/go><input name=colour value=kept></form>");
    ASSERT_EQ(MakeCom<TOvraCom>()->Unlink(WindowObject(*m.window.Page()).Get()), S_OK);
    EXPECT_EQ(Stored("colour.Del"), "(none)"); // the old page's field was not switched off
}

TEST_F(UnlinkTest, AnObjectThatIsNoPageWindowFails) {
    EXPECT_EQ(MakeCom<TOvraCom>()->Unlink(nullptr), S_OK);
    EXPECT_TRUE(Failed(MakeCom<TOvraCom>()->Unlink(m.window.Browser().Get())));
}

} // namespace
} // namespace ovra
