#pragma once
// The product's window notifications: NotifyProfileChanged (1003) and NotifyQuickFormsChanged (1004), and the
// delivery of a filled copy-data block to the product's form windows and to the registered add-on windows.

#include "core/NotifyRecord.h"

#include <string_view>

namespace ovra {

// Sends 1003 with a fresh random stamp: S1 the profile name, S2 the password state (empty, the password, or
// kLockedPasswordState). Returns when every receiver has handled it.
void NotifyProfileChanged(HWND sender, std::string_view profileName, std::string_view passwordState);
// Sends 1004 with the operation as Code.
void NotifyQuickFormsChanged(HWND sender, QuickFormsOp op, std::string_view s1, std::string_view s2);

// Delivers to the top-level window of class "T" + each section name of LangDir + "_English.ini", in file order;
// a missing file or window is skipped.
void SendToForms(const COPYDATASTRUCT* data);
// Delivers to the windows registered under Band, tool bands (kind 1) first, then Linking bars (2), then
// QuickForms bars (3), removing the entries of windows that are gone. A Band key that cannot be opened
// delivers nothing; a value name that is no window handle ends the delivery with std::invalid_argument.
void SendToBands(const COPYDATASTRUCT* data);

} // namespace ovra
