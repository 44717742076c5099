#pragma once
// Where the password dialog's controls go. The dialog is designed at 96 pixels per inch; on another density
// the design is first scaled by pixels per inch / 96 (as forms grow with their fonts) and then laid out again
// from the banner's width and the labels' widths. The designed layout stands at 96 pixels per inch except for
// the retype row, and except that an edit moves right past a label that runs longer than designed (a
// translation, or this system's fonts being wider than the design's), keeping its right edge.

#include "core/PasswordDialog.h"

namespace ovra {

struct PasswordLayoutInput {
    PasswordEntry entry = PasswordEntry::Single;
    bool smallFonts = true; // IsSmallFonts: exactly 96 pixels per inch
    int pixelsPerInch = 96; // the screen's, horizontally
    int label1Width = 0;    // cPassword1 and cPassword2 as they size to their texts
    int label2Width = 0;
};

struct PasswordLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int imageHeight = 0; // the banner, across the top
    int label1Left = 0, label1Top = 0;
    int label2Left = 0, label2Top = 0;
    int edit1Left = 0, edit1Top = 0, edit1Width = 0;
    int edit2Left = 0, edit2Top = 0, edit2Width = 0;
    int editHeight = 0;
    int panelHeight = 0; // Panel1, along the bottom
    int buttonTop = 0, buttonWidth = 0, buttonHeight = 0;
    int btnOkLeft = 0;
    int btnCancelLeft = 0;
};

[[nodiscard]] PasswordLayout LayOutPasswordForm(const PasswordLayoutInput& input);

} // namespace ovra
