#pragma once
// TVBandForms: the explorer-bar object of the QuickForms bar ("OvraScribe QuickForms", Band kind 3, the
// FormsForm slot of BrowserBandList).

#include "browser/explorerbars/TVBand.h"

namespace ovra {

class TVBandForms final : public TVBand {
public:
    TVBandForms();
};

} // namespace ovra
