// Profiles' windows that hear the product's notifications (the main window and the profile-name dialog)
// ignore a WM_COPYDATA without a sound record and take no number from another process for a pointer; the
// add-on's windows: tests/browser/notifications.

#include "editor/forms/TProfilesForm.h"
#include "editor/forms/TUserForm.h"
#include "tests/editor/forms/FormFixture.h"
#include "tests/fixtures/BadNotifications.h"

#include <QLineEdit>

namespace ovra {
namespace {

TEST(ProfilesNotificationTest, EveryWindowOfProfilesIgnoresAnUnsoundMessage) {
    test::FormInstall install;
    install.AddProfile("Home", "[Personal]\r\nFirstName=Ann\r\n");
    TProfilesForm form(std::nullopt);
    test::Show(form);
    ASSERT_TRUE(form.Editor().IsLoaded());
    form.findChild<QLineEdit*>("eFirstName")->setText("an unsaved edit");
    TUserForm dialog(&form, UserFormMode::New);
    dialog.NameEdit()->setText("Work");

    const std::vector<test::NotificationReceiver> windows = {
        {"main window", FindWindow("TProfilesForm"), [&] { return test::ShownTexts(&form); }},
        {"profile-name dialog", FindWindow("TUserForm"), [&] { return test::ShownTexts(&dialog); }}};
    test::ExpectForeignPointersRefused(windows);
    test::ExpectBadNotificationsIgnored(windows, [] { RegWriteString("Lang", "German", kSectionCommon); });
    EXPECT_EQ(form.findChild<QLineEdit*>("eFirstName")->text(), "an unsaved edit");
}

} // namespace
} // namespace ovra
