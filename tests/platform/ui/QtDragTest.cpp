// The Qt drag loop and hint windows as InstallQtUi puts them in place.
#include "platform/ui/qt/QtHintWindow.h"
#include "platform/ui/qt/QtUi.h"

#include "platform/com/ComObject.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/HintWindow.h"
#include "tests/platform/ui/QtShownHint.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(QtDrag, HintWindowShowsPlainTextWhereAsked) {
    InstallQtUi();
    auto hint = CreateHintWindow();
    // The activation count before this hint marks the start of a drag that should take the hint as
    // its picture.
    const auto before = HintActivations();
    const std::string text = "[City] = K\xF6ln <b>";
    // The right and bottom of the needed rectangle act as width and height, so the rectangle below
    // is that size placed at (100, 50).
    const HintRect needed = hint->CalcHintRect(text);
    EXPECT_GT(needed.right, 0);
    EXPECT_GT(needed.bottom, 0);
    hint->ActivateHint({100, 50, 100 + needed.right, 50 + needed.bottom}, text);
    QLabel* label = test::ShownHint();
    ASSERT_NE(label, nullptr);
    // The Windows-1252 byte 0xF6 arrives as ö, and "<b>" is shown as written rather than as
    // markup.
    EXPECT_EQ(label->text(), QString::fromUtf8("[City] = K\u00f6ln <b>"));
    EXPECT_EQ(label->geometry().topLeft(), QPoint(100, 50));

    // The drag loop takes the hint shown since it began as its picture, and only that one.
    EXPECT_TRUE(TakeShownHintPicture(HintActivations()).isNull());
    // Taking the picture with the earlier count succeeds and hides the hint, so a second take
    // finds none.
    EXPECT_FALSE(TakeShownHintPicture(before).isNull());
    EXPECT_EQ(test::ShownHint(), nullptr);
    EXPECT_TRUE(TakeShownHintPicture(before).isNull());
    // Destroying the hint window after its picture was taken leaves nothing shown.
    hint.reset();
    EXPECT_EQ(test::ShownHint(), nullptr);
}

// A drop source that drops as soon as the left button is up and records the key state it was asked
// with.
class ReleasedSource final : public ComObject<IDropSource> {
public:
    HRESULT QueryContinueDrag(bool, uint32_t keyState) override {
        asked = keyState;
        return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(uint32_t) override {
        ++feedbacks;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    // The 0xFFFF starting value shows whether QueryContinueDrag ran at all; the test expects it to
    // become 0.
    uint32_t asked = 0xFFFF;
    int feedbacks = 0;
};

// Data that no one should read.
class UnreadData final : public ComObject<IDataObject> {
public:
    HRESULT GetData(const FORMATETC*, STGMEDIUM*) override { return Read(); }
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return Read(); }
    HRESULT QueryGetData(const FORMATETC*) override { return Read(); }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return Read(); }
    HRESULT SetData(const FORMATETC*, STGMEDIUM*, bool) override { return Read(); }
    HRESULT EnumFormatEtc(uint32_t, IEnumFORMATETC**) override { return Read(); }
    HRESULT DAdvise(const FORMATETC*, uint32_t, IAdviseSink*, uint32_t*) override { return Read(); }
    HRESULT DUnadvise(uint32_t) override { return Read(); }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return Read(); }

private:
    // Every method of the data object comes here, so any read of the data fails the test.
    static HRESULT Read() {
        ADD_FAILURE() << "the data of a drag that never started was read";
        return E_FAIL;
    }
};

TEST(QtDrag, DragWithTheLeftButtonUpEndsBeforeItStarts) {
    InstallQtUi();
    const auto source = MakeCom<ReleasedSource>();
    const auto data = MakeCom<UnreadData>();
    // Starts at COPY so the test sees DoDragDrop overwrite it with NONE when the drag ends before
    // it starts.
    uint32_t effect = DROPEFFECT_COPY;
    EXPECT_EQ(DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(source->asked, 0u) << "no button is down on the offscreen screen";
    // GiveFeedback is never asked for, because the loop ends at its first query.
    EXPECT_EQ(source->feedbacks, 0);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
}

} // namespace
} // namespace ovra
