#include "core/PasswordFormLayout.h"

#include <algorithm>

namespace ovra {
namespace {

constexpr int kRetypeRowHeight = 30; // in pixels of the screen, not scaled
constexpr int kLabelGap = 6;         // between a label and its edit when the label pushes the edit right

// 1.5 * value to the nearest integer, a half going to the even neighbour.
int OneAndAHalfRounded(int value) {
    const int tripled = 3 * value;
    if (tripled % 2 == 0)
        return tripled / 2;
    const int below = (tripled - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

// A designed size in pixels at 96 per inch, scaled to the screen and rounded to the nearest pixel.
int Scaled(int designed, int pixelsPerInch) {
    return (designed * pixelsPerInch + 48) / 96;
}

PasswordLayout DesignedLayout(int ppi) {
    PasswordLayout layout;
    layout.clientWidth = Scaled(400, ppi);
    layout.clientHeight = Scaled(203, ppi);
    layout.imageHeight = Scaled(60, ppi);
    layout.label1Left = layout.label2Left = Scaled(16, ppi);
    layout.label1Top = Scaled(91, ppi);
    layout.label2Top = Scaled(123, ppi);
    layout.edit1Left = layout.edit2Left = Scaled(104, ppi);
    layout.edit1Top = Scaled(88, ppi);
    layout.edit2Top = Scaled(120, ppi);
    layout.edit1Width = layout.edit2Width = Scaled(233, ppi);
    layout.editHeight = Scaled(21, ppi);
    layout.panelHeight = Scaled(51, ppi);
    layout.buttonTop = Scaled(8, ppi);
    layout.buttonWidth = Scaled(81, ppi);
    layout.buttonHeight = Scaled(25, ppi);
    layout.btnOkLeft = Scaled(112, ppi);
    layout.btnCancelLeft = Scaled(200, ppi);
    return layout;
}

// Labels longer than designed would run under their edits: the edits start after the longest shown label.
void MakeRoomForLabels(PasswordLayout& layout, const PasswordLayoutInput& input, bool retype) {
    const int longest = std::max(input.label1Width, retype ? input.label2Width : 0);
    const int needed = layout.label1Left + longest + kLabelGap;
    if (needed <= layout.edit1Left)
        return;
    const int right = layout.edit1Left + layout.edit1Width;
    layout.edit1Left = layout.edit2Left = needed;
    layout.edit1Width = layout.edit2Width = std::max(right - needed, 0);
}

} // namespace

PasswordLayout LayOutPasswordForm(const PasswordLayoutInput& input) {
    const bool retype = input.entry == PasswordEntry::Retype;
    PasswordLayout layout = DesignedLayout(input.pixelsPerInch > 0 ? input.pixelsPerInch : 96);
    if (!retype)
        layout.clientHeight -= kRetypeRowHeight;
    if (input.smallFonts) {
        MakeRoomForLabels(layout, input, retype);
        return layout;
    }

    // The window frame lies outside the client area here, so the client is exactly the banner's width.
    layout.btnOkLeft = (layout.clientWidth - 2 * layout.buttonWidth - 20) / 2;
    layout.btnCancelLeft = layout.btnOkLeft + layout.buttonWidth + 10;
    layout.label1Left = 15;
    layout.label2Left = 15;
    if (retype) {
        layout.edit1Left = input.label2Width + 30;
        const int rest = layout.clientWidth - OneAndAHalfRounded(layout.edit1Left);
        layout.edit1Width = rest;
        layout.edit2Left = layout.edit1Left;
        layout.edit2Width = rest;
    } else {
        layout.edit1Left = input.label1Width + 50;
        layout.edit1Width = layout.clientWidth - 2 * layout.edit1Left;
        // A further 30 pixels, but never so far that the buttons climb over the edit (on densities a little
        // above 96 the scaled design gains less than that).
        const int lowest = layout.edit1Top + layout.editHeight + layout.panelHeight - layout.buttonTop;
        layout.clientHeight = std::max(layout.clientHeight - kRetypeRowHeight, lowest);
    }
    return layout;
}

} // namespace ovra
