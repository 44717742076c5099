/*
 * Asks for a profile's password on the terminal for the headless run.
 * InstallTerminalPasswordPrompt routes the password dialog to TerminalPrompt. TerminalPrompt
 * records the profile name, reads through ReadTerminalPassword, and asks a second time for a
 * retyped entry. TakeAskedProfile later reads that name and clears it. ReadTerminalPassword holds
 * a NoEcho object for the whole read, so echo returns on every path out.
 */
#include "apps/ovra-browser/PasswordPrompt.h"

#include "core/PasswordDialog.h"
#include "core/PasswordText.h"
#include "core/SecureWipe.h"
#include "core/passwordform/TPasswordForm.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace ovra {
namespace {

// Echo off for the life of the object.
class NoEcho {
public:
    // ECHO is cleared but ECHONL set, so Enter still moves to a new line. TCSAFLUSH also discards
    // input typed before the prompt. m_active stays false when fd is no terminal or the change
    // fails, and only then does the destructor skip the restore.
    explicit NoEcho(int fd) : m_fd(fd) {
        m_active = ::tcgetattr(fd, &m_saved) == 0;
        if (m_active) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            quiet.c_lflag |= ECHONL;
            m_active = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~NoEcho() {
        if (m_active)
            ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;
    [[nodiscard]] bool Active() const { return m_active; }

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

// Function-local static shared by TerminalPrompt, which sets it, and TakeAskedProfile, which
// empties it.
std::string& AskedProfile() {
    static std::string asked; // the headless run has one thread
    return asked;
}

bool TerminalPrompt(std::string_view profileName, std::string& password, PasswordEntry entry) {
    std::string error;
    const std::string name(profileName);
    // Recorded before reading, so a failed or refused entry still names the profile.
    AskedProfile() = name;
    bool ok = ReadTerminalPassword(STDIN_FILENO, "Password of the profile '" + name + "': ", password, error);
    if (ok && entry == PasswordEntry::Retype) {
        std::string again;
        ok = ReadTerminalPassword(STDIN_FILENO, "Type it again: ", again, error);
        if (ok && again != password) {
            ok = false;
            error = "the two entries differ";
        }
        // The second entry is wiped whether or not it matched.
        SecureWipe(again);
    }
    // On any failure the first entry is wiped too, so the handler's caller gets an empty password
    // with false.
    if (!ok) {
        SecureWipe(password);
        std::fprintf(stderr, "ovra-browser: the profile '%s' stays locked: %s\n", name.c_str(), error.c_str());
    }
    return ok;
}

} // namespace

void InstallWindowPasswordPrompt() {
    InstallPasswordDialog();
}

void InstallTerminalPasswordPrompt() {
    SetPasswordDialogHandler([](NativeWindow*, std::string_view profileName, std::string& password,
                                PasswordEntry entry) { return TerminalPrompt(profileName, password, entry); });
}

std::string TakeAskedProfile() {
    return std::exchange(AskedProfile(), std::string());
}

bool ReadTerminalPassword(int fd, std::string_view prompt, std::string& password, std::string& error) {
    // Emptied first, so every failure path below leaves `password` empty.
    SecureWipe(password);
    if (!::isatty(fd)) {
        error = "no terminal to ask for the password on (standard input is not a terminal)";
        return false;
    }
    const NoEcho quiet(fd);
    if (!quiet.Active()) {
        error = "the terminal's echo cannot be turned off";
        return false;
    }
    std::fwrite(prompt.data(), 1, prompt.size(), stderr);
    std::fflush(stderr);
    // Byte by byte, so that nothing after the line is taken from the terminal; the line is sized once.
    std::string line;
    // The limit is the capacity (at least 256): a byte arriving when the line is full fails
    // instead of growing the string, so the buffer holding the typed bytes is never reallocated
    // and is wiped in place.
    line.reserve(256);
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        // A read interrupted by a signal is retried; 0 (end of input) and other errors fail.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SecureWipe(line);
            error = "the input ended before a password was entered";
            return false;
        }
        if (c == '\n' || c == '\r')
            break;
        if (line.size() == line.capacity()) {
            SecureWipe(line);
            error = "the password is too long";
            return false;
        }
        line.push_back(c);
    }
    // Converted to the profile password's bytes; nullopt when a character cannot be held. The
    // typed line is wiped either way.
    std::optional<std::string> bytes = ProfilePasswordBytes(line);
    SecureWipe(line);
    if (!bytes) {
        error = "the password holds a character that a profile password cannot hold";
        return false;
    }
    password = std::move(*bytes);
    return true;
}

} // namespace ovra
