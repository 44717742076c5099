/*
 * Turns an OsVersionInfo into a display name with build and service-pack text, and into a kind
 * number from 0 to 7. It also tests the screen for 96 pixels per inch and shows the information
 * and start-error message boxes. ExecFile starts a document through StartDocument only for an
 * empty or "open" operation, and passes any non-zero errno to ShowStartError.
 */
#include "core/SystemRoutines.h"

#include "core/OvraConst.h"

#include "platform/shell/StartProcess.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"

#include <cerrno>
#include <cstdio>

namespace ovra {
namespace {

// snprintf cuts a result longer than the 96-byte buffer rather than overflow it.
std::string NameAndVersion(const char* name, int major, int minor) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %d.%d", name, major, minor);
    return buf;
}

std::string SystemName(const OsVersionInfo& info) {
    // Win9x systems are named by minor version alone, and an unknown minor gives an empty name.
    if (info.platformId == kPlatformWin9x) {
        switch (info.minor) {
        case 0:
            return "Windows 95";
        case 10:
            return "Windows 98";
        case 90:
            return "Windows Me";
        default:
            return {};
        }
    }
    if (info.platformId == kPlatformWinNT) {
        if (info.major == 5 && info.minor == 0)
            return "Windows 2000";
        if (info.major == 5 && info.minor == 1)
            return "Windows XP";
        if (info.major == 6 && info.minor == 0)
            return "Windows Vista";
        // Other NT versions keep their numbers, so 6.1 gives "Windows NT 6.1".
        return NameAndVersion("Windows NT", info.major, info.minor);
    }
    const char* name = info.platformId == kPlatformLinux ? "Linux" : "Windows";
    // Only when neither version part is positive does the name stand alone: Linux 6.18 gives
    // "Linux 6.18", and 6.0 gives "Linux 6.0".
    if (info.major <= 0 && info.minor <= 0)
        return name;
    return NameAndVersion(name, info.major, info.minor);
}

} // namespace

std::string GetWindowsVersionText(const OsVersionInfo& info) {
    std::string text = SystemName(info);
    // The build suffix appears only for a positive build, and the service-pack text only inside
    // it.
    if (info.build > 0) {
        text += " (Build " + std::to_string(info.build);
        if (!info.servicePack.empty())
            text += ": " + info.servicePack;
        text += ")";
    }
    return text;
}

int GetWindowsVersionKind(const OsVersionInfo& info) {
    if (info.platformId == kPlatformWin9x) {
        switch (info.minor) {
        case 0:
            return 1;
        case 10:
            return 2;
        case 90:
            return 3;
        default:
            return 0;
        }
    }
    if (info.platformId == kPlatformWinNT) {
        if (info.major < 5)
            return 0;
        // NT 5.0 gives 4, 5.1 and 5.2 give 5, 6.0 gives 6, 6.1 and 10.0 give 7, and 4.0 gives 0.
        if (info.major == 5)
            return info.minor == 0 ? 4 : 5; // 5.2 (Server 2003, XP x64) counts as XP
        if (info.major == 6)
            return info.minor == 0 ? 6 : 7;
        return 7;
    }
    return info.platformId == kPlatformLinux ? 7 : 0;
}

bool IsSmallFonts() {
    return ScreenPixelsPerInchX() == 96;
}

void ShowInfo(const std::string& text) {
    ShowMessageBox({nullptr, text, std::string(OvraConst::ApplicationTitle), MsgButtons::Ok, MsgIcon::Information});
}

void ExecFile(NativeWindow* owner, const std::string& operation, const std::string& fileName,
              const std::string& parameters, const std::string& folder, int /*showMode*/) {
    // EINVAL covers any operation other than empty or "open", so such a call shows the error box
    // without starting anything.
    int error = EINVAL;
    if (operation.empty() || SameText(operation, "open")) {
        std::vector<std::string> args;
        if (!parameters.empty())
            args.push_back(parameters);
        error = StartDocument(fileName, args, folder);
    }
    if (error != 0)
        ShowStartError(owner, error);
}

void ShowStartError(NativeWindow* owner, int error) {
    ShowMessageBox({owner, Utf8ToAnsi(SystemErrorText(error)), std::string(OvraConst::ApplicationTitle), MsgButtons::Ok,
                    MsgIcon::Error});
}

} // namespace ovra
