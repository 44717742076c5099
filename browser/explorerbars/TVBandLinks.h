#pragma once
// TVBandLinks: the explorer-bar object of the Linking bar ("OvraScribe Linking", Band kind 2, the LinksForm
// slot of BrowserBandList).

#include "browser/explorerbars/TVBand.h"

namespace ovra {

class TVBandLinks final : public TVBand {
public:
    TVBandLinks();
};

} // namespace ovra
