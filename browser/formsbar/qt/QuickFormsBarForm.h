#pragma once
// The QuickForms bar's form as its explorer-bar object holds it.

#include "browser/explorerbars/BarWindow.h"

#include <memory>

namespace ovra {

class TVBandFormsForm;

// Makes the bar's window as a child of `parent`, shown in the parent's widget, hidden until the host shows
// it. Throws ComError(E_FAIL) in a process without a display.
[[nodiscard]] std::unique_ptr<BarWindow> CreateQuickFormsBarForm(HWND parent);
// The logic of a form CreateQuickFormsBarForm made.
[[nodiscard]] TVBandFormsForm& FormsFormOf(BarWindow& bar);

} // namespace ovra
