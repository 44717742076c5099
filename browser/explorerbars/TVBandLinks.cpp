#include "browser/explorerbars/TVBandLinks.h"

#include "browser/explorerbars/qt/LinksBarForm.h"
#include "browser/server/ClassCreators.h"
#include "browser/server/OvraClassIds.h"
#include "browser/toolbar/TToolBandForm.h"
#include "browser/windowlist/BrowserBandList.h"

namespace ovra {

namespace {

BarTraits LinksBarTraits() {
    return {CLSID_LinkingBar, "OvraScribe Linking", 2, CreateLinksBarForm, [](IUnknown* browser, BarWindow* form) {
                // A form that goes leaves no copy behind in the window's toolbar either.
                if (!form)
                    if (const auto node = BrowserBandList::Get().FindByBrowser(browser); node && node->ToolBandForm)
                        node->ToolBandForm->LinksForm = nullptr;
                BrowserBandList::Get().SetLinksForm(browser, form ? &LinksFormOf(*form) : nullptr);
            }};
}

const bool kRegistered = SetClassCreator(CLSID_LinkingBar, CreatorOf<TVBandLinks>());

} // namespace

TVBandLinks::TVBandLinks() : TVBand(LinksBarTraits()) {}

} // namespace ovra
