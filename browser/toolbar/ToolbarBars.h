#pragma once
// Whether the window's explorer bars are shown, as their forms know it.

namespace ovra {

class TToolBandForm;

// True when the window's Linking / QuickForms bar has a form and that form is shown.
[[nodiscard]] bool LinksBarShown(TToolBandForm& form);
[[nodiscard]] bool FormsBarShown(TToolBandForm& form);

} // namespace ovra
