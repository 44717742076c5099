#pragma once
// The check line that the build puts before the rules text in the enciphered resource, so that a wrong key or
// damaged bytes fail loudly at load instead of giving an empty or garbled rule list. It is a remark line: the
// loader's grammar ignores it, and it holds no "[", "]" or keyword.

#include <string>
#include <string_view>

namespace ovra {

// "; OvraScribe rules <length> <checksum>" CR LF, then the text (which must hold no NUL).
[[nodiscard]] std::string SealRulesText(std::string_view text);

// The text behind the check line of deciphered resource bytes (which end at the first NUL). Throws
// std::runtime_error when the check line is missing or the length or checksum disagrees.
[[nodiscard]] std::string_view OpenSealedRulesText(std::string_view plain);

} // namespace ovra
