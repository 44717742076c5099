// The text drag as its starters run it: the drop source's answers, its hint, DraggedKey on every way out of
// a drag, and the failure boxes.
#include "browser/dragdrop/DragPayload.h"
#include "browser/dragdrop/DraggedKey.h"
#include "browser/dragdrop/TDropSource.h"

#include "core/Settings.h"
#include "platform/com/GlobalMemory.h"
#include "platform/ui/FakeHintWindows.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "platform/ui/ScriptedDragService.h"
#include "tests/browser/RecordingField.h"
#include "tests/fixtures/TempRoot.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using test::RecordingField;

// Each test gets a temp root, fake message boxes, fake hint windows, a scripted drag service and a
// RecordingField to serve as the target of queued drags.
class DragTextTest : public ::testing::Test {
protected:
    test::TempRoot root;
    FakeMessageBoxes boxes;
    FakeHintWindows hints;
    ScriptedDragService drags;
    ComPtr<RecordingField> field = MakeCom<RecordingField>();

    // Returns the text of every box shown since the fixture began and checks that each one is an
    // error box captioned Error.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown()) {
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.icon, MsgIcon::Error);
            texts.push_back(box.text);
        }
        return texts;
    }
};

TEST_F(DragTextTest, DraggedKeyIsSetOnlyWhileTheDragRuns) {
    struct Case {
        const char* what;
        DragEnd end;
        HRESULT result;
        std::vector<std::string> boxes;
    };
    // Maps each way a drag can end to DragText's result and the error box it adds; an exception
    // becomes E_UNEXPECTED with a generic message.
    const Case cases[] = {
        {"drop", DragEnd::DropOnTarget, DRAGDROP_S_DROP, {}},
        {"cancel", DragEnd::Escape, DRAGDROP_S_CANCEL, {}},
        {"failure", DragEnd::OutOfMemory, E_OUTOFMEMORY, {"Out of memory"}},
        {"exception", DragEnd::Throw, E_UNEXPECTED, {"Something bad happened"}},
    };
    // BoxTexts returns every box shown so far, so shownBefore slices off the boxes left by earlier
    // cases.
    size_t shownBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared each round so the key check below sees only this drag's DragEnter.
        field->keyOnEnter.clear();
        drags.Queue({c.end, field});
        EXPECT_EQ(DragText(nullptr, "Smith", "[LastName] = Smith", "LastName"), c.result);
        // Whatever the outcome, DraggedKey is empty again once DragText returns.
        EXPECT_EQ(DraggedKey(), "");
        const auto texts = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(shownBefore), texts.end()), c.boxes);
        shownBefore = texts.size();
        // Only the drop and the escape are checked for reaching the field's DragEnter.
        if (c.end == DragEnd::DropOnTarget || c.end == DragEnd::Escape) {
            EXPECT_EQ(field->keyOnEnter, "LastName");
        }
    }
    // Only the first case dropped, so keyOnDrop and dropped still show that drop. left is 1
    // because of the escape.
    EXPECT_EQ(field->keyOnDrop, "LastName");
    EXPECT_EQ(field->dropped, "Smith");
    EXPECT_EQ(field->left, 1) << "the cancelled drag left the field";

    // A later drop of a generated password is plain text, not a link.
    drags.Queue({DragEnd::DropOnTarget, field});
    // This call passes no key, so the field sees an empty DraggedKey at the drop.
    EXPECT_EQ(DragText(nullptr, "x7#Qa", "x7#Qa"), DRAGDROP_S_DROP);
    EXPECT_EQ(field->dropped, "x7#Qa");
    EXPECT_EQ(field->keyOnDrop, "");
}

TEST_F(DragTextTest, HintFollowsTheCursorFromTheFirstFeedbackToTheEnd) {
    // The hint window's colour comes from the Drag&Drop Window value in the colour section.
    RegWriteInteger("Drag&Drop Window", 0x00123456, kSectionColor);
    ScriptedDrag drag{DragEnd::DropOnTarget, field};
    drag.cursor = {300, 40};
    drags.Queue(drag);
    ASSERT_EQ(DragText(nullptr, "Smith", "[LastName] = Smith"), DRAGDROP_S_DROP);

    using K = HintEvent::Kind;
    const auto events = hints.Events();
    std::vector<K> kinds;
    for (const auto& e : events)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Created, K::Colored, K::Shown, K::Hidden, K::Destroyed}));
    EXPECT_EQ(events[1].color, 0x00123456u);
    EXPECT_EQ(events[2].text, "[LastName] = Smith");
    // The hint sits 15 pixels right of and below the cursor: 300+15=315 and 40+15=55.
    EXPECT_EQ(events[2].rect.left, 315);
    EXPECT_EQ(events[2].rect.top, 55);
    EXPECT_EQ(hints.Showing(1), "");
    // The source offers copy or move, and the field's copy-only mask leaves copy.
    EXPECT_EQ(drags.Finished().at(0).effect, DROPEFFECT_COPY);
    EXPECT_EQ(drags.Finished().at(0).okEffects, DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

// The drag runs and drops an empty text, but no hint window is ever shown and no box appears.
TEST_F(DragTextTest, EmptyTextStillDragsWithoutAHint) {
    drags.Queue({DragEnd::DropOnTarget, field});
    EXPECT_EQ(DragText(nullptr, "", ""), DRAGDROP_S_DROP);
    EXPECT_EQ(field->dropped, "");
    for (const auto& e : hints.Events())
        EXPECT_NE(e.kind, HintEvent::Kind::Shown);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DragTextTest, DragWithoutTheLeftButtonDropsWhereItBegan) {
    // A press of the middle or right button: the source ends the drag at once, over nothing.
    for (const uint32_t button : {MK_MBUTTON, MK_RBUTTON}) {
        ScriptedDrag drag{DragEnd::DropOnTarget, field};
        drag.keyState = button;
        drags.Queue(drag);
        EXPECT_EQ(DragText(nullptr, "Smith", "[LastName] = Smith", "LastName"), DRAGDROP_S_DROP);
    }
    // Neither drag got a feedback call, both ended with no effect, and so the field never got a
    // drop.
    for (const auto& finished : drags.Finished()) {
        EXPECT_EQ(finished.feedbacks, 0);
        EXPECT_EQ(finished.effect, DROPEFFECT_NONE);
    }
    EXPECT_FALSE(field->dropped.has_value());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(DraggedKey(), "");
}

TEST_F(DragTextTest, TextThatCannotBeHeldStartsNoDrag) {
    SetGlobalAllocFailing(true);
    // If the text block cannot be allocated, DragText returns E_OUTOFMEMORY before any drag
    // starts, shows the out-of-memory box and leaves DraggedKey empty.
    EXPECT_EQ(DragText(nullptr, "Smith", "", "LastName"), E_OUTOFMEMORY);
    SetGlobalAllocFailing(false);
    EXPECT_TRUE(drags.Finished().empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Out of memory"});
    EXPECT_EQ(DraggedKey(), "");
}

// QueryContinueDrag cancels on Escape, continues while the left button is down and drops once it
// is up, even if another button is held. GiveFeedback leaves the cursors to the default.
TEST(DropSource, AnswersTheDragLoop) {
    test::TempRoot root;
    const auto source = MakeCom<TDropSource>();
    EXPECT_EQ(source->QueryContinueDrag(false, MK_LBUTTON), S_OK);
    EXPECT_EQ(source->QueryContinueDrag(false, MK_LBUTTON | MK_SHIFT), S_OK);
    EXPECT_EQ(source->QueryContinueDrag(true, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->QueryContinueDrag(true, 0), DRAGDROP_S_CANCEL) << "Escape wins over the release";
    EXPECT_EQ(source->QueryContinueDrag(false, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(source->QueryContinueDrag(false, MK_MBUTTON), DRAGDROP_S_DROP);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

} // namespace
} // namespace ovra
