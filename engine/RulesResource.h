#pragma once
// The library's rules resource "DATA": the rules text, behind its check line, padded with NULs to whole blocks
// and enciphered under the rules key by the build (tools/rulesc).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ovra {

// The enciphered bytes compiled into the library.
[[nodiscard]] std::span<const std::uint8_t> RulesResource();

// The rules key: the decimal text of the 64-bit integer set by the build (OVRA_RULES_KEY).
[[nodiscard]] std::string RulesKey();

// Deciphers resource bytes under a key and returns the rules text behind the check line. Throws
// std::runtime_error when deciphering fails or the check line disagrees (a wrong key, damaged bytes).
[[nodiscard]] std::string DecipherRulesResource(std::span<const std::uint8_t> resource, std::string_view key);

} // namespace ovra
