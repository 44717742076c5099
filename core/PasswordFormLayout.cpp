#include "core/PasswordFormLayout.h"

namespace ovra {
namespace {

constexpr int kRetypeRowHeight = 30;

// 1.5 * value to the nearest integer, a half going to the even neighbour.
int OneAndAHalfRounded(int value) {
    const int tripled = 3 * value;
    if (tripled % 2 == 0)
        return tripled / 2;
    const int below = (tripled - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

} // namespace

PasswordLayout LayOutPasswordForm(const PasswordLayoutInput& input) {
    const bool retype = input.entry == PasswordEntry::Retype;
    PasswordLayout layout;
    layout.clientHeight = input.clientHeight - (retype ? 0 : kRetypeRowHeight);
    if (input.smallFonts)
        return layout;

    // The window frame lies outside the client area here, so the client is exactly the banner's width.
    layout.clientWidth = input.imageWidth;
    layout.btnOkLeft = (layout.clientWidth - 2 * input.buttonWidth - 20) / 2;
    layout.btnCancelLeft = layout.btnOkLeft + input.buttonWidth + 10;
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
        layout.clientHeight -= kRetypeRowHeight;
    }
    return layout;
}

} // namespace ovra
