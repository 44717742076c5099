// editor-screenshots FOLDER: draws Profiles' main window on every page and the profile-name dialog, in
// English and in German, offscreen, into FOLDER as PNG files (the pictures of the README).

#include "core/ProfileFormat.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "editor/PageLayout.h"
#include "editor/forms/TProfilesForm.h"
#include "editor/forms/TUserForm.h"
#include "platform/fs/Files.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/qt/QtMessagePump.h"
#include "tests/fixtures/TempRoot.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <cstdio>
#include <filesystem>

namespace {

using namespace ovra;

// An example person with a value in every kind of field.
const char* const kProfile =
    "[OvraScribe]\r\nEncrypted=0\r\nValue=\r\n"
    "[Personal]\r\nTitle=Ms\r\nFirstName=Anna\r\nMiddleName=Maria\r\nLastName=Berger\r\nSex=Female\r\nAge=\r\n"
    "BirthDate=14/03/1985\r\nBirthPlace=Austria\r\nDriverLicence=B-1234567\r\nSocialSecurityNo=QQ 12 34 56 C\r\n"
    "Language=German\r\n"
    "[Contact]\r\nContactPhone=\r\nHomePhone=01225\x07"
    "448812\r\nJobPhone=01225\x07"
    "330400\r\n"
    "CellPhone=07700\x07"
    "900461\r\nFax=\r\nEmail=anna.berger@example.org\r\nICQNo=\r\nYahooID=\r\nMSNID=\r\n"
    "AOLName=\r\nPager=\r\n"
    "[Address]\r\nCountry=United Kingdom\r\nCountyStateRegion=Somerset\r\nCity=Bath\r\nStreet=Milsom Street\r\n"
    "House=12\r\nFlat=3\r\nPostCode=BA1 1DN\r\nAddressLine1=Bath, Milsom Street 12, 3\r\n"
    "AddressLine2=United Kingdom, Somerset, BA1 1DN\r\n"
    "[Business]\r\nIndustry=Graphic Design/Artist\r\nCompanyName=Berger Design Ltd\r\nDepartment=Studio\r\n"
    "JobTitle=Designer\r\nIncome=\r\nBusinessStartDate=01/06/2012\r\nWebSite=https://example.org\r\n"
    "[CreditCard]\r\nCardType=Visa\r\nCardNumber=4111 1111 1111 1111\r\nCardExpires=31/08/2029\r\n"
    "ValidFrom=01/09/2025\r\nCardUserName=Anna M Berger\r\nIssuingBank=Example Bank\r\n"
    "[BankAccount]\r\nAccountType=Current\r\nAccountNumber=12345678\r\nAccountOwner=Anna Berger\r\n"
    "BankName=Example Bank\r\nSWIFT=EXAMGB2L\r\n"
    "[Privacy]\r\nUserID=aberger\r\nPasswordQuestion=what is your pet-s name\r\n"
    "[Custom]\r\nComments=Prefers e-mail.%0D%0ANo calls after 8 pm.\r\n";

// Renders the widget into an image and writes it; a failed write is reported and the run goes on
// with the next picture.
void Save(QWidget* widget, const std::string& file) {
    if (!widget->grab().save(QString::fromStdString(file)))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output folder; anything else prints the usage and returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor-screenshots FOLDER\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    // A temporary root that the settings and files below are written into, so the pictures never
    // touch a real installation.
    test::TempRoot root;
    std::filesystem::create_directories(root.Path() + "inst/Lang");
    // The shipped language files are copied in so both languages can be drawn.
    std::filesystem::copy(test::SourceDir() + "resources/lang", root.Path() + "inst/Lang");
    RegWriteString("DllPath", root.Path() + "inst/", kSectionCommon);
    RegWriteString("ProfilesPath", root.Path() + "inst/Data/", kSectionCommon);
    ForceDirectories(root.Path() + "inst/Data/");
    // Two profiles: the full example and one from the template; Anna is made current so the window
    // opens on her.
    WriteFileAtomic(root.Path() + "inst/Data/Anna.ini", kProfile);
    WriteFileAtomic(root.Path() + "inst/Data/Work.ini", DefaultProfileTemplate());
    RegWriteString("Anna", "", kSectionProfiles);
    RegWriteString("Work", "", kSectionProfiles);
    RegWriteString("CurrentProfile", "Anna", kSectionCommon);
    // Runs the core startup only after the paths it reads are in the registry.
    RunCoreStartup();

    QApplication app(argc, argv);
    InstallQtUi();
    QtMessagePump pump;
    for (const char* language : {"English", "German"}) {
        RegWriteString("Lang", language, kSectionCommon);
        // The suffix comes from the first letter of the language: "English" gives "-en.png",
        // "German" gives "-de.png".
        const std::string suffix = std::string("-") + (language[0] == 'E' ? "en" : "de") + ".png";
        // A new window per language, built after the language is written, so its texts are the new
        // language's.
        TProfilesForm form(std::nullopt);
        form.show();
        QApplication::processEvents();
        // Loads the current profile into the fields before any page is drawn.
        form.Editor().FirstActivation();
        for (int page = 0; page < form.Pages()->count(); ++page) {
            form.Pages()->setCurrentIndex(page);
            QApplication::processEvents();
            Save(&form,
                 out + "profiles-" + form.Pages()->widget(page)->objectName().mid(2).toLower().toStdString() + suffix);
        }
        // The name dialog in New mode, titled like the New command and filled with a sample name.
        TUserForm dialog(&form, UserFormMode::New);
        dialog.setWindowTitle(form.findChild<QAction*>("actNew")->text());
        dialog.NameEdit()->setText("Holiday");
        dialog.show();
        QApplication::processEvents();
        Save(&dialog, out + "profiles-name-dialog" + suffix);
        // Ends the editor's session before the window is destroyed at the end of the loop.
        form.Editor().Close();
    }
    return 0;
}
