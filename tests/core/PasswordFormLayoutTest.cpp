// The password dialog's layout: the designed one at 96 pixels per inch (with room for labels longer than
// designed), and on any other density the scaled design laid out again from the banner and the labels, with
// its truncating division and half-to-even rounding.

#include "core/PasswordFormLayout.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// No control runs into another: labels end before their edits, the edits end above the buttons, and
// everything lies inside the client area.
void ExpectNoOverlap(const PasswordLayout& l, const PasswordLayoutInput& in) {
    const bool retype = in.entry == PasswordEntry::Retype;
    EXPECT_LE(l.label1Left + in.label1Width, l.edit1Left);
    if (retype) {
        EXPECT_LE(l.label2Left + in.label2Width, l.edit2Left);
    }
    const int lastEditBottom = (retype ? l.edit2Top : l.edit1Top) + l.editHeight;
    EXPECT_LE(lastEditBottom, l.clientHeight - l.panelHeight + l.buttonTop) << "an edit runs under the buttons";
    EXPECT_LE(l.edit1Left + l.edit1Width, l.clientWidth);
    EXPECT_LE(l.btnCancelLeft + l.buttonWidth, l.clientWidth);
}

TEST(PasswordFormLayoutTest, DesignedDensityKeepsTheLayoutApartFromTheRetypeRowAndLongLabels) {
    struct Case {
        PasswordEntry entry;
        int label1Width, label2Width;
        int height, edit1Left, edit1Width;
    };
    const Case cases[] = {
        {PasswordEntry::Single, 60, 120, 173, 104, 233}, // the hidden retype label does not count
        {PasswordEntry::Retype, 60, 80, 203, 104, 233},  // 16 + 80 + 6 still fits before 104
        {PasswordEntry::Retype, 60, 120, 203, 142, 195}, // a longer label pushes both edits, right edge kept
        {PasswordEntry::Single, 100, 0, 173, 122, 215},
    };
    for (const Case& c : cases) {
        const PasswordLayoutInput input{c.entry, true, 96, c.label1Width, c.label2Width};
        const PasswordLayout layout = LayOutPasswordForm(input);
        SCOPED_TRACE(testing::Message() << "labels " << c.label1Width << "/" << c.label2Width);
        EXPECT_EQ(layout.clientWidth, 400);
        EXPECT_EQ(layout.clientHeight, c.height);
        EXPECT_EQ(layout.label1Left, 16);
        EXPECT_EQ(layout.edit1Top, 88);
        EXPECT_EQ(layout.edit1Left, c.edit1Left);
        EXPECT_EQ(layout.edit1Width, c.edit1Width);
        EXPECT_EQ(layout.edit2Left, c.edit1Left);
        EXPECT_EQ(layout.edit2Width, c.edit1Width);
        EXPECT_EQ(layout.btnOkLeft, 112);
        EXPECT_EQ(layout.btnCancelLeft, 200);
        ExpectNoOverlap(layout, input);
    }
}

TEST(PasswordFormLayoutTest, OtherDensitiesScaleTheDesignAndLayTheDialogOutAgain) {
    struct Case {
        PasswordEntry entry;
        int ppi, label1Width, label2Width;
        int width, height, btnOk, btnCancel, edit1Left, edit1Width;
    };
    const Case cases[] = {
        // one row: the edit is centred after its label, and the dialog loses 60 pixels in all
        {PasswordEntry::Single, 120, 60, 0, 500, 194, 139, 250, 110, 280},
        // retype: R = 1.5 * 105 = 157.5 goes to 158, 1.5 * 103 = 154.5 to 154 (the even neighbours)
        {PasswordEntry::Retype, 120, 0, 75, 500, 254, 139, 250, 105, 342},
        {PasswordEntry::Retype, 120, 0, 73, 500, 254, 139, 250, 103, 346},
        // (417 - 2 * 84 - 20) / 2 = 114.5 truncates to 114; 211 - 60 would put the buttons over the edit, so
        // the dialog keeps the height where they just meet
        {PasswordEntry::Single, 100, 10, 0, 417, 159, 114, 208, 60, 297},
        {PasswordEntry::Retype, 144, 0, 140, 600, 305, 168, 300, 170, 345},
    };
    for (const Case& c : cases) {
        const PasswordLayoutInput input{c.entry, false, c.ppi, c.label1Width, c.label2Width};
        const PasswordLayout layout = LayOutPasswordForm(input);
        SCOPED_TRACE(testing::Message() << c.ppi << " per inch, labels " << c.label1Width << "/" << c.label2Width);
        EXPECT_EQ(layout.clientWidth, c.width);
        EXPECT_EQ(layout.clientHeight, c.height);
        EXPECT_EQ(layout.btnOkLeft, c.btnOk);
        EXPECT_EQ(layout.btnCancelLeft, c.btnCancel);
        EXPECT_EQ(layout.label1Left, 15);
        EXPECT_EQ(layout.label2Left, 15);
        EXPECT_EQ(layout.edit1Left, c.edit1Left);
        EXPECT_EQ(layout.edit1Width, c.edit1Width);
        if (c.entry == PasswordEntry::Retype) {
            EXPECT_EQ(layout.edit2Left, c.edit1Left);
            EXPECT_EQ(layout.edit2Width, c.edit1Width);
        }
        ExpectNoOverlap(layout, input);
    }
}

TEST(PasswordFormLayoutTest, WithoutAnInstalledDialogNobodyAnswers) {
    std::string password = "stale";
    EXPECT_FALSE(ShowPasswordDialog(nullptr, "Home", password, PasswordEntry::Single));
    EXPECT_TRUE(password.empty());
}

} // namespace
} // namespace ovra
