#pragma once
// ShowPasswordDialog, the one dialog in which the user types a profile's password. The core calls it without
// knowing Qt: the programs install the Qt form (core/passwordform), tests install a fake.

#include "platform/ui/NativeWindow.h"

#include <functional>
#include <string>
#include <string_view>

namespace ovra {

// Single: one entry row. Retype: a second row that must match the first (choosing a new password).
enum class PasswordEntry { Single, Retype };

using PasswordDialogHandler =
    std::function<bool(NativeWindow* parent, std::string_view profileName, std::string& password, PasswordEntry)>;

// Shows the modal dialog owned by `parent`. True when the user closed it with OK; `password` then holds the
// entry as Windows-1252 bytes (possibly empty). Otherwise false with `password` empty. Without an installed
// dialog (a process with no UI) nobody can answer: false.
bool ShowPasswordDialog(NativeWindow* parent, std::string_view profileName, std::string& password, PasswordEntry entry);

// Installs the process-wide dialog and returns the previous one (empty restores "no dialog").
PasswordDialogHandler SetPasswordDialogHandler(PasswordDialogHandler handler);

} // namespace ovra
