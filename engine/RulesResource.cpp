/*
 * Deciphers the rules resource into a string stream, then checks and strips its check line; a
 * failure in either step throws std::runtime_error.
 */
#include "engine/RulesResource.h"

#include "core/RC6.h"
#include "engine/rules/RulesSeal.h"

#include <sstream>
#include <stdexcept>

namespace ovra {

std::string DecipherRulesResource(std::span<const std::uint8_t> resource, std::string_view key) {
    std::istringstream source(std::string(reinterpret_cast<const char*>(resource.data()), resource.size()));
    std::ostringstream plain;
    if (!DecryptStream(plain, source, key, resource.size()))
        throw std::runtime_error("rules resource \"DATA\": cannot decipher " + std::to_string(resource.size()) +
                                 " bytes");
    // Copied at once because the returned view points into the temporary from plain.str(), which
    // ends with this statement.
    return std::string(OpenSealedRulesText(plain.str()));
}

} // namespace ovra
