#pragma once
// An installation for Profiles' windows: the shipped language files, a profiles folder, message boxes and a
// password dialog answered by the test.

#include "core/PasswordDialog.h"
#include "core/PwdCache.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "platform/fs/Files.h"
#include "platform/ui/FakeMessageBoxes.h"
#include "tests/fixtures/TempRoot.h"

#include <QApplication>
#include <QKeyEvent>

#include <filesystem>
#include <string>

namespace ovra::test {

class FormInstall {
public:
    FormInstall() {
        std::filesystem::create_directories(m_root.Path() + "inst/Lang");
        std::filesystem::copy(SourceDir() + "resources/lang", m_root.Path() + "inst/Lang");
        RegWriteString("DllPath", m_root.Path() + "inst/", kSectionCommon);
        RegWriteString("ProfilesPath", DataDir(), kSectionCommon);
        RunCoreStartup();
        PwdCache().Clear();
        m_previous =
            SetPasswordDialogHandler([this](NativeWindow*, std::string_view, std::string& password, PasswordEntry) {
                password = typedPassword;
                return !password.empty();
            });
    }
    ~FormInstall() {
        SetPasswordDialogHandler(m_previous);
        PwdCache().Clear();
    }
    FormInstall(const FormInstall&) = delete;
    FormInstall& operator=(const FormInstall&) = delete;

    [[nodiscard]] std::string DataDir() const { return m_root.Path() + "inst/Data/"; }
    // A registered profile whose file holds `ini`.
    void AddProfile(const std::string& name, const std::string& ini) const {
        ForceDirectories(DataDir());
        WriteFileAtomic(DataDir() + name + ".ini", ini);
        RegWriteString(name, "", kSectionProfiles);
    }
    [[nodiscard]] const TempRoot& Root() const { return m_root; }

    std::string typedPassword; // what the password dialog answers; empty cancels
    FakeMessageBoxes boxes;

private:
    TempRoot m_root;
    PasswordDialogHandler m_previous;
};

// Shows a window and lets it do what showing starts (Profiles' main window loads the current profile).
inline void Show(QWidget& window) {
    window.show();
    QApplication::processEvents();
}

inline void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

} // namespace ovra::test
