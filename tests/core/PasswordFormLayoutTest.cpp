// The password dialog's layout: the designed one at 96 pixels per inch, and the one computed from the banner
// and the labels on any other density, with its truncating division and half-to-even rounding.

#include "core/PasswordFormLayout.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(PasswordFormLayoutTest, DesignedDensityKeepsTheLayoutApartFromTheRetypeRow) {
    const PasswordLayout single = LayOutPasswordForm({PasswordEntry::Single, true, 203, 400, 81, 60, 90});
    EXPECT_EQ(single.clientHeight, 173);
    EXPECT_EQ(single.edit1Left, 104);
    EXPECT_EQ(single.btnOkLeft, 112);
    const PasswordLayout retype = LayOutPasswordForm({PasswordEntry::Retype, true, 203, 400, 81, 60, 90});
    EXPECT_EQ(retype.clientHeight, 203);
    EXPECT_EQ(retype.edit2Width, 233);
}

TEST(PasswordFormLayoutTest, OtherDensitiesLayTheDialogOutAgain) {
    struct Case {
        PasswordEntry entry;
        int imageWidth, buttonWidth, label1Width, label2Width;
        int height, btnOk, btnCancel, edit1Left, edit1Width;
    };
    const Case cases[] = {
        // one row: the edit is centred after its label, and the dialog loses 60 pixels in all
        {PasswordEntry::Single, 400, 81, 60, 0, 143, 109, 200, 110, 180},
        // retype: R = 1.5 * 105 = 157.5 goes to 158, 1.5 * 103 = 154.5 to 154 (the even neighbours)
        {PasswordEntry::Retype, 400, 81, 0, 75, 203, 109, 200, 105, 242},
        {PasswordEntry::Retype, 400, 81, 0, 73, 203, 109, 200, 103, 246},
        {PasswordEntry::Retype, 500, 101, 0, 74, 203, 139, 250, 104, 344},
        // (151 - 162 - 20) / 2 truncates toward zero: -15, not -16
        {PasswordEntry::Single, 151, 81, 10, 0, 143, -15, 76, 60, 31},
    };
    for (const Case& c : cases) {
        const PasswordLayout layout =
            LayOutPasswordForm({c.entry, false, 203, c.imageWidth, c.buttonWidth, c.label1Width, c.label2Width});
        SCOPED_TRACE(testing::Message() << "image " << c.imageWidth << " labels " << c.label1Width << "/"
                                        << c.label2Width);
        EXPECT_EQ(layout.clientWidth, c.imageWidth);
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
    }
}

TEST(PasswordFormLayoutTest, WithoutAnInstalledDialogNobodyAnswers) {
    std::string password = "stale";
    EXPECT_FALSE(ShowPasswordDialog(nullptr, "Home", password, PasswordEntry::Single));
    EXPECT_TRUE(password.empty());
}

} // namespace
} // namespace ovra
