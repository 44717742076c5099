/*
 * Tests the Qt back end that InstallQtUi puts in place: system colours read from the application
 * palette, image lists drawn into 16 x 16 bitmaps that keep their transparent pixels, message and
 * input boxes shown as Qt dialogs, and owner-window handles that map back to their widgets. Each
 * dialog is answered by a zero-delay timer queued before the blocking call; the timer fires once
 * the dialog's own modal loop runs. Each test that calls InstallQtUi ends with
 * SetDesktop(nullptr).
 */
#include "platform/ui/qt/QtUi.h"
#include "platform/ui/qt/ImageList.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/MessageBox.h"
#include "tests/fixtures/ScriptSamples.h"
#include "tests/platform/ui/QtInputBoxAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(QtUi, SystemColoursComeFromThePalette) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::All, QPalette::ToolTipBase, QColor(1, 2, 3));
    palette.setColor(QPalette::All, QPalette::Highlight, QColor(200, 100, 50));
    QApplication::setPalette(palette);
    // The back end is installed after the palette change, and the checks below read the palette's
    // colours back through GetSysColor.
    InstallQtUi();
    EXPECT_EQ(GetSysColor(kColorInfoBk), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(13), RGB(200, 100, 50));
    EXPECT_EQ(GetSysColor(1), ClassicSysColor(1)) << "the desktop colour has no palette role";
    EXPECT_GT(ScreenPixelsPerInchX(), 0);
    SetDesktop(nullptr);
}

TEST(QtUi, ImageListToBitmapDrawsWithTransparency) {
    // A strip of two 13 x 13 images: red with a black corner pixel, then blue.
    QImage strip(26, 13, QImage::Format_RGB32);
    strip.fill(Qt::red);
    strip.setPixelColor(0, 0, Qt::black);
    QPainter(&strip).fillRect(13, 0, 13, 13, Qt::blue);
    // A cell width of 13 splits the 26-pixel strip into 2 images. Qt::black is passed as the
    // transparent colour, which is why pixel (0, 0) of the first image ends up with alpha 0.
    const ImageList images = ImageListFromStrip(strip, 13, Qt::black);
    ASSERT_EQ(images.size(), 2u);

    const QImage first = ImageListToBitmap(images, 0).toImage();
    // The bitmap is 16 x 16 for a 13 x 13 image, and pixels the image does not cover keep alpha 0.
    EXPECT_EQ(first.size(), QSize(16, 16));
    EXPECT_EQ(first.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0) << "the image's transparent pixel keeps the initial content";
    EXPECT_EQ(first.pixelColor(14, 14).alpha(), 0) << "outside the 13 x 13 image";
    EXPECT_EQ(ImageListToBitmap(images, 1).toImage().pixelColor(5, 5), QColor(Qt::blue));
    // Index 7, past the 2 images, still returns a bitmap, with nothing opaque at (5, 5).
    EXPECT_EQ(ImageListToBitmap(images, 7).toImage().pixelColor(5, 5).alpha(), 0);
}

// Answers the next modal message box with the button of `which` and records what it showed.
void AnswerNextBox(QMessageBox::StandardButton which, QString* text, QString* title, QWidget** parent,
                   Qt::TextFormat* format = nullptr) {
    // Call this before the box is shown, since ShowMessageBox blocks. The queued lambda runs
    // inside the box's modal loop, where the box is the active modal widget. An ASSERT here only
    // leaves the lambda.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *text = box->text();
        *title = box->windowTitle();
        *parent = box->parentWidget();
        if (format)
            *format = box->textFormat();
        // Clicking the standard button ends the modal loop with that button, which ShowMessageBox
        // reports as the matching MsgResult.
        box->button(which)->click();
    });
}

TEST(QtUi, MessageBoxesBecomeQtBoxes) {
    InstallQtUi();
    QWidget owner;
    QString text, title;
    QWidget* parent = nullptr;
    Qt::TextFormat format = Qt::AutoText;
    // format starts as AutoText, so finding PlainText afterwards shows the lambda read it from the
    // box.
    AnswerNextBox(QMessageBox::No, &text, &title, &parent, &format);
    EXPECT_EQ(ShowMessageBox(
                  {AsNativeWindow(&owner), "L\xF6schen <b>x</b>?", "Profiles", MsgButtons::YesNo, MsgIcon::Question}),
              MsgResult::No);
    EXPECT_EQ(text, QString::fromUtf8("L\u00f6schen <b>x</b>?"));
    EXPECT_EQ(format, Qt::PlainText) << "texts may come from web pages: shown as they are, never as markup";
    EXPECT_EQ(title, "Profiles");
    EXPECT_EQ(parent, &owner);
    AnswerNextBox(QMessageBox::Cancel, &text, &title, &parent);
    // Without an owner, the box has no parent widget.
    EXPECT_EQ(ShowMessageBox({nullptr, "x", "y", MsgButtons::YesNoCancel, MsgIcon::None}), MsgResult::Cancel);
    EXPECT_EQ(parent, nullptr);
    SetMessageBoxSink(nullptr);
    SetDesktop(nullptr);
}

// The user's data in other scripts, kept as "&#N;": the input box shows a stored text's characters and hands
// back what the user typed in that form, whole; a message box that quotes such text shows its characters.
TEST(QtUi, BoxesShowAndKeepTheCharactersOfEveryScript) {
    InstallQtUi();
    for (const test::ScriptSample& sample : test::kScriptSamples) {
        const QString shown = QString::fromUtf8(sample.shown);
        QString initial;
        // This is queued before InputQuery blocks: it types the sample's shown characters plus "
        // 2" and records the text the box opened with.
        test::AnswerNextInputBox(shown + " 2", &initial);
        EXPECT_EQ(InputQuery({nullptr, "OvraScribe", "Rename", sample.stored}), std::string(sample.stored) + " 2")
            << sample.script;
        EXPECT_EQ(initial, shown);

        QString text, title;
        QWidget* parent = nullptr;
        AnswerNextBox(QMessageBox::No, &text, &title, &parent);
        (void)ShowMessageBox({nullptr, std::string("Delete \"") + sample.stored + "\" ?", "OvraScribe",
                              MsgButtons::YesNo, MsgIcon::Question});
        EXPECT_EQ(text, "Delete \"" + shown + "\" ?");
    }
    // Closing the input box without an answer cancels it, so InputQuery returns nullopt.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(InputQuery({nullptr, "OvraScribe", "Rename", "x"}), std::nullopt) << "cancelled";
    SetInputBoxSink({});
    SetMessageBoxSink(nullptr);
    SetDesktop(nullptr);
}

TEST(QtUi, OwnerWindowsRoundTrip) {
    QWidget widget;
    EXPECT_EQ(AsWidget(AsNativeWindow(&widget)), &widget);
    EXPECT_EQ(AsWidget(nullptr), nullptr);
}

} // namespace
} // namespace ovra
