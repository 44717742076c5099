/*
 * Checks the fake message boxes. While a FakeMessageBoxes object lives, ShowMessageBox records
 * each box and answers from the queued answers in order. Once they run out it answers with the
 * first button. A nested fake puts the outer one back when it dies, and with no fake the first
 * button of the set answers.
 */
#include "platform/ui/FakeMessageBoxes.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(MessageBox, FakeRecordsAndAnswersInOrder) {
    FakeMessageBoxes boxes;
    boxes.Answer(MsgResult::No);
    EXPECT_EQ(ShowMessageBox({nullptr, "Delete?", "Profiles", MsgButtons::YesNo, MsgIcon::Question}), MsgResult::No);
    // With no answer left the first button closes the box.
    EXPECT_EQ(ShowMessageBox({nullptr, "Again?", "Profiles", MsgButtons::YesNo, MsgIcon::Question}), MsgResult::Yes);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Delete?");
    EXPECT_EQ(boxes.Shown()[1].text, "Again?");
}

// The inner box must reach only the inner record, and after the inner fake dies boxes reach the
// outer again.
TEST(MessageBox, NestedFakesRestoreTheOuterOne) {
    FakeMessageBoxes outer;
    {
        FakeMessageBoxes inner;
        ShowMessageBox({nullptr, "inner", "x", MsgButtons::Ok, MsgIcon::None});
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    ShowMessageBox({nullptr, "outer", "x", MsgButtons::Ok, MsgIcon::None});
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.Shown()[0].text, "outer");
}

TEST(MessageBox, WithoutSinkTheFirstButtonAnswers) {
    EXPECT_EQ(ShowMessageBox({nullptr, "t", "c", MsgButtons::YesNoCancel, MsgIcon::None}), MsgResult::Yes);
    EXPECT_EQ(ShowMessageBox({nullptr, "t", "c", MsgButtons::OkCancel, MsgIcon::None}), MsgResult::Ok);
}

} // namespace
} // namespace ovra
