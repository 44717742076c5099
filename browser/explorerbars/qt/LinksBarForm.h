#pragma once
// The Linking bar's form as its explorer-bar object holds it: the form with a child window of the bar site's
// window, through which the product's notifications reach it.

#include "browser/explorerbars/BarWindow.h"

#include <memory>

namespace ovra {

class TVBandLinksForm;

// Makes the form hidden in the parent window's widget. Throws ComError(E_FAIL) in a process without a
// display.
[[nodiscard]] std::unique_ptr<BarWindow> CreateLinksBarForm(HWND parent);
// The form of a bar CreateLinksBarForm made.
[[nodiscard]] TVBandLinksForm& LinksFormOf(BarWindow& bar);

} // namespace ovra
