// Profiles, the program that edits the profiles. It runs only where the add-on was registered, once per
// machine root: a second start brings the running window to the front and ends. The add-on hands it the
// password of the profile its window had unlocked over a private pipe; the command line carries nothing.

#include "core/ProfileStore.h"
#include "core/SecureWipe.h"
#include "core/StartupPaths.h"
#include "core/passwordform/TPasswordForm.h"
#include "editor/ProgramStart.h"
#include "editor/forms/TProfilesForm.h"
#include "platform/shell/CoreDumps.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/NamedMutex.h"
#include "platform/window/Window.h"
#include "platform/window/qt/QtMessagePump.h"

#include <QApplication>

#include <exception>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    using namespace ovra;
    // Profiles holds a password and decrypted values: a crash must not write them to a core file.
    (void)DisableCoreDumps();
    // Before anything else, so that nothing started from here can inherit the pipe.
    std::optional<std::string> entry = ReceiveProfilesEditorEntry();
    struct WipeEntry {
        std::optional<std::string>& entry;
        ~WipeEntry() {
            if (entry)
                SecureWipe(*entry);
        }
    } wipeEntry{entry};

    SetProductProcess(true);
    QApplication app(argc, argv);
    InstallQtUi();
    InstallPasswordDialog();
    try {
        // A root or installation folder that other users may write to is refused here, with the message.
        RunCoreStartup();
        if (!IsInstalled()) {
            ShowMessageBox(
                {nullptr, "Please, reinstall OvraScribe", "OvraScribe", MsgButtons::Ok, MsgIcon::Information});
            return 0;
        }
        const auto instance = ClaimSingleInstance();
        if (!instance) {
            BringRunningInstanceForward();
            return 0;
        }
        QtMessagePump pump;
        TProfilesForm form(std::move(entry));
        form.show();
        return app.exec();
    } catch (const std::exception& error) {
        ShowMessageBox({nullptr, error.what(), "OvraScribe", MsgButtons::Ok, MsgIcon::Error});
        return 1;
    }
}
