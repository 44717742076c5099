#include "browser/explorerbars/TVBandForms.h"

#include "browser/formsbar/TVBandFormsForm.h"
#include "browser/formsbar/qt/QuickFormsBarForm.h"
#include "browser/server/ClassCreators.h"
#include "browser/server/OvraClassIds.h"
#include "browser/toolbar/TToolBandForm.h"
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
                // A form that goes leaves no copy behind in the window's toolbar either, so the page code
                // stops marking forms in it.
                if (!form)
                    if (const auto node = BrowserBandList::Get().FindByBrowser(browser); node && node->ToolBandForm)
                        node->ToolBandForm->FormsForm = nullptr;
                BrowserBandList::Get().SetFormsForm(browser, form ? &FormsFormOf(*form) : nullptr);
            }};
}

const bool kRegistered = SetClassCreator(CLSID_QuickFormsBar, CreatorOf<TVBandForms>());

} // namespace

TVBandForms::TVBandForms() : TVBand(FormsBarTraits()) {}

} // namespace ovra
