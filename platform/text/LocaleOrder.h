#pragma once
// The platform's locale-aware text order, for lists that the user reads sorted (profile names).

#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// Sorts Windows-1252 texts without regard to case in the text order of a locale: `locale` names one
// ("de_DE", "sv_SE"); empty means the user's own (LC_ALL, LC_COLLATE, LANG). The C locale orders by character.
// Texts that compare equal keep their order.
void SortLocaleAware(std::vector<std::string>& list, std::string_view locale = {});

} // namespace ovra
