/*
 * Answers whether the Linking or QuickForms bar is shown: the toolbar form must first find the
 * bar's form, and only then is its visibility read.
 */
#include "browser/toolbar/ToolbarBars.h"

#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/linkbar/TVBandLinksForm.h"
#include "browser/toolbar/TToolBandForm.h"

namespace ovra {

bool LinksBarShown(TToolBandForm& form) {
    return form.FindLinksForm() && form.LinksForm->BandVisible();
}

bool FormsBarShown(TToolBandForm& form) {
    return form.FindFormsForm() && form.FormsForm->BandVisible;
}

} // namespace ovra
