/*
 * Defines the QuickForms bar as a TVBand with its own traits: its class id, the title, bar kind 3,
 * a factory making the Qt form tagged with the class id, and a slot setter that stores the form's
 * forms-form in BrowserBandList. Its creator is registered during static initialization.
 */
#include "browser/explorerbars/TVBandForms.h"

#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/formsbar/qt/QuickFormsBarForm.h"
#include "browser/server/ClassCreators.h"
#include "browser/server/OvraClassIds.h"
#include "browser/windowlist/BrowserBandList.h"

namespace ovra {

namespace {

BarTraits FormsBarTraits() {
    return {CLSID_QuickFormsBar, "OvraScribe QuickForms", 3,
            [](HWND parent) {
                auto form = CreateQuickFormsBarForm(parent);
                FormsFormOf(*form).SetBarClassId(CLSID_QuickFormsBar);
                return form;
            },
            [](IUnknown* browser, BarWindow* form) {
                BrowserBandList::Get().SetFormsForm(browser, form ? &FormsFormOf(*form) : nullptr);
            }};
}

const bool kRegistered = SetClassCreator(CLSID_QuickFormsBar, CreatorOf<TVBandForms>());

} // namespace

TVBandForms::TVBandForms() : TVBand(FormsBarTraits()) {}

} // namespace ovra
