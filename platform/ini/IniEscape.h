#pragma once
// The escaping of INI names and values that keeps text from web pages inside its own entry (see IniFile.h).
// Internal to platform/ini.

#include <string>
#include <string_view>

namespace ovra::ini {

// A section or key name: line breaks, "]" and "=", and a leading "[" or ";" are escaped.
[[nodiscard]] std::string EscapeName(std::string_view name);
// A value: line breaks are escaped.
[[nodiscard]] std::string EscapeValue(std::string_view value);
// Restores what either escape wrote; any other "%" is left as it is.
[[nodiscard]] std::string Unescape(std::string_view text);

} // namespace ovra::ini
