// The rules key comes from the build setting OVRA_RULES_KEY; only this file is compiled with it, so a new key
// rebuilds one file.
#include "engine/RulesResource.h"

#include <cstdint>

#ifndef OVRA_RULES_KEY
#error "OVRA_RULES_KEY (the 64-bit rules key) must be set by the build"
#endif

namespace ovra {

std::string RulesKey() {
    return std::to_string(std::uint64_t{OVRA_RULES_KEY});
}

} // namespace ovra
