#pragma once
// Where the password dialog's controls go. The designed layout (96 pixels per inch) stands except for the
// retype row; on any other density the dialog is laid out again from the banner's width and the labels'
// widths in that density.

#include "core/PasswordDialog.h"

namespace ovra {

struct PasswordLayoutInput {
    PasswordEntry entry = PasswordEntry::Single;
    bool smallFonts = true; // exactly 96 pixels per inch
    int clientHeight = 203; // as designed
    int imageWidth = 400;   // the banner, which spans the client area
    int buttonWidth = 81;   // btnOk's width
    int label1Width = 0;    // cPassword1 and cPassword2 as they size to their texts
    int label2Width = 0;
};

struct PasswordLayout {
    int clientWidth = 400;
    int clientHeight = 203;
    int btnOkLeft = 112;
    int btnCancelLeft = 200;
    int label1Left = 16;
    int label2Left = 16;
    int edit1Left = 104;
    int edit1Width = 233;
    int edit2Left = 104;
    int edit2Width = 233;
};

[[nodiscard]] PasswordLayout LayOutPasswordForm(const PasswordLayoutInput& input);

} // namespace ovra
