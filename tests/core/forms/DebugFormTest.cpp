/*
 * Tests the debug form that CreateDebugForm makes once per process and DebugForm returns. A second
 * create keeps the same form, closing only hides it, and only FreeDebugForm clears it. Each test
 * therefore ends by freeing the form so the next one starts fresh.
 */
#include "core/forms/TDebugForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(DebugForm, HiddenUntilShownAndOnlyHiddenByClosing) {
    CreateDebugForm();
    TDebugForm* form = DebugForm();
    ASSERT_NE(form, nullptr);
    CreateDebugForm();
    EXPECT_EQ(DebugForm(), form) << "one per process";
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->IsShown());
    EXPECT_EQ(form->windowTitle(), "Debug");
    EXPECT_EQ(form->size(), QSize(818, 162));
    EXPECT_EQ(form->parentWidget(), nullptr);

    form->show();
    EXPECT_TRUE(form->IsShown());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->IsShown());
    EXPECT_EQ(DebugForm(), form) << "closing hides, it does not free";
    FreeDebugForm();
    EXPECT_EQ(DebugForm(), nullptr);
}

TEST(DebugForm, DoubleClickEmptiesTheMemo) {
    CreateDebugForm();
    auto* memo = DebugForm()->findChild<QPlainTextEdit*>("Memo");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    memo->setPlainText("trace line");
    const QPointF at(5, 5);
    // The double click goes to the memo's viewport, the widget that takes mouse input in a
    // QPlainTextEdit.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, memo->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &doubleClick);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    FreeDebugForm();
}

} // namespace
} // namespace ovra
