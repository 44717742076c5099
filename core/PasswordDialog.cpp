/*
 * Keeps one process-wide password-dialog handler under a mutex. ShowPasswordDialog copies the
 * handler under the lock and calls it after releasing the lock, so the handler may itself replace
 * the handler.
 */
#include "core/PasswordDialog.h"

#include <mutex>

namespace ovra {
namespace {

std::mutex g_mutex;
PasswordDialogHandler g_handler;

} // namespace

bool ShowPasswordDialog(NativeWindow* parent, std::string_view profileName, std::string& password,
                        PasswordEntry entry) {
    PasswordDialogHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    password.clear(); // the incoming value is never shown or used
    if (handler && handler(parent, profileName, password, entry))
        return true;
    // A refused or absent dialog returns no partial text.
    password.clear();
    return false;
}

PasswordDialogHandler SetPasswordDialogHandler(PasswordDialogHandler handler) {
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    return handler;
}

} // namespace ovra
