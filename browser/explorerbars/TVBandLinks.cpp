/*
 * Registers a creator for CLSID_LinkingBar during static initialisation; each TVBandLinks is built
 * from a traits record holding the class id, caption, band kind, form factory and a slot setter.
 */
#include "browser/explorerbars/TVBandLinks.h"

#include "browser/explorerbars/qt/LinksBarForm.h"
#include "browser/server/ClassCreators.h"
#include "browser/server/OvraClassIds.h"
#include "browser/windowlist/BrowserBandList.h"

namespace ovra {

namespace {

BarTraits LinksBarTraits() {
    return {CLSID_LinkingBar, "OvraScribe Linking", 2, CreateLinksBarForm, [](IUnknown* browser, BarWindow* form) {
                // A null form empties the browser's LinksForm slot; any other bar is cast back to
                // its Linking form.
                BrowserBandList::Get().SetLinksForm(browser, form ? &LinksFormOf(*form) : nullptr);
            }};
}

const bool kRegistered = SetClassCreator(CLSID_LinkingBar, CreatorOf<TVBandLinks>());

} // namespace

TVBandLinks::TVBandLinks() : TVBand(LinksBarTraits()) {}

} // namespace ovra
