// Which fields the page model shows to the user by their markup alone: the hidden attribute and the inline
// styles of the field and its ancestors (a frame's page included, with its frame element), and a change of
// that markup after the first ask.

#include "platform/com/ComPtr.h"
#include "platform/dom/Document.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/dom/PageDriver.h"
#include "platform/dom/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace ovra;

namespace {

// One markup snippet and whether field f in it counts as shown.
struct Case {
    const char* markup; // holds the field named f
    bool shown;
};

// Every field starts shown. A field is hidden by hidden, display:none, visibility hidden or
// collapse, a zero opacity in any spelling, a zero width or height, or a far negative absolute
// offset, on the field or an ancestor. A field's own visibility:visible overrides an ancestor's
// visibility:hidden but not its display:none. A zero-height ancestor hides the field only together
// with overflow:hidden.
const Case kCases[] = {
    {"<input name=f>", true},
    {"<input name=f hidden>", false},
    {"<div hidden><p><input name=f></p></div>", false},
    {"<input name=f style='display:none'>", false},
    {"<input name=f style='DISPLAY: None !important'>", false},
    {"<div style='display:none'><span><input name=f></span></div>", false},
    {"<input name=f style='display:block'>", true},
    {"<input name=f style='visibility:hidden'>", false},
    {"<input name=f style='visibility:collapse'>", false},
    {"<div style='visibility:hidden'><input name=f></div>", false},
    {"<div style='visibility:hidden'><input name=f style='visibility:visible'></div>", true},
    {"<div style='display:none'><input name=f style='display:block;visibility:visible'></div>", false},
    {"<input name=f style='opacity:0'>", false},
    {"<input name=f style='opacity:0.0'>", false},
    {"<form style='opacity:0%'><input name=f></form>", false},
    {"<input name=f style='opacity:0.4'>", true},
    {"<input name=f style='width:0'>", false},
    {"<input name=f style='height:0px;width:120px'>", false},
    {"<input name=f style='width:0.5px'>", true},
    {"<div style='height:0'><input name=f></div>", true}, // the field overflows its empty box and shows
    {"<div style='height:0;overflow:hidden'><input name=f></div>", false},
    {"<input name=f style='position:absolute;left:-9999px'>", false},
    {"<div style='position:absolute;top:-100em'><input name=f></div>", false},
    {"<input name=f style='position:relative;left:-20px'>", true},
    {"<input name=f style='left:-50%'>", true},                      // how far depends on the layout
    {"<style>.x{display:none}</style><input name=f class=x>", true}, // style sheets are not read
    {"<input name=f style='display:'>", true},
};

TEST(MarkupVisibilityTest, HiddenAttributeAndInlineStylesOfTheFieldAndItsAncestors) {
    for (const Case& c : kCases) {
        PageDriver page;
        // Each case gets a fresh driver, so nothing from one page reaches the next.
        page.Load(std::string("<body>") + c.markup + "</body>", "http://example.org/");
        // The markup is streamed so that a failing case names itself.
        EXPECT_EQ(page.Find("f").IsShown(), c.shown) << c.markup;
    }
}

// The field is asked once before any change, so the later answers must follow the ancestor's new
// markup rather than repeat the first one.
TEST(MarkupVisibilityTest, AnAncestorRestyledAfterTheFirstAskHidesTheField) {
    PageDriver page;
    page.Load("<div id=box><p><input name=f></p></div><input name=g>", "http://example.org/");
    Element& field = page.Find("f");
    EXPECT_TRUE(field.IsShown());
    // The field's grandparent is the div box, which the three changes below restyle.
    Element& box = *field.Parent()->Parent();
    box.SetAttribute("style", "display:none", ChangeSource::Mirror);
    EXPECT_FALSE(field.IsShown());
    // Field g lies outside box, so hiding box leaves g shown.
    EXPECT_TRUE(page.Find("g").IsShown());
    box.SetAttribute("style", "color:red", ChangeSource::Mirror);
    // A style without any hiding property shows the field again.
    EXPECT_TRUE(field.IsShown());
    box.SetAttribute("hidden", "", ChangeSource::Mirror);
    EXPECT_FALSE(field.IsShown());
}

TEST(MarkupVisibilityTest, AFieldInAFrameIsHiddenWithTheFrameElement) {
    // The loader returns the same one-field page for any URL, so both frames hold an input.
    auto window = Window::CreateTop([](const std::string&) { return std::optional<std::string>("<input name=f>"); });
    window->Load("<iframe src=a.html></iframe><div style='display:none'><iframe src=b.html></iframe></div>",
                 "http://example.org/");
    const auto& frames = window->GetDocument().Frames();
    ASSERT_EQ(frames.size(), 2u);
    // The first frame is at top level. The second sits in a display:none div, which hides its
    // field as well.
    for (const auto& [frame, shown] : {std::pair{frames[0].get(), true}, {frames[1].get(), false}}) {
        const auto& all = frame->GetDocument().All();
        const auto field = std::find_if(all.begin(), all.end(), [](const Element* e) { return e->Tag() == "input"; });
        ASSERT_NE(field, all.end());
        EXPECT_EQ((*field)->IsShown(), shown);
    }
}

TEST(MarkupVisibilityTest, TheElementObjectAnswersWhatTheModelSays) {
    PageDriver page;
    page.Load("<input name=f><input name=g style='opacity:0'>", "http://example.org/");
    for (const auto& [name, expected] : {std::pair{"f", true}, {"g", false}}) {
        const auto visibility = ElementObject(page.Find(name)).As<IHTMLElementVisibility>();
        ASSERT_TRUE(visibility);
        // Starts at the opposite of the expected answer, so the check passes only if get_shown
        // writes the value.
        bool shown = !expected;
        ASSERT_EQ(visibility->get_shown(&shown), S_OK);
        EXPECT_EQ(shown, expected) << name;
    }
}

} // namespace
