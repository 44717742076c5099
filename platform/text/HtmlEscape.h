#pragma once
// Text written into generated HTML: as character data or inside a quoted attribute value it stays text.

#include <string>
#include <string_view>

namespace ovra {

[[nodiscard]] std::string EscapeHtml(std::string_view text);

// The same for the system's own data (values, titles, names from its files), which holds a character that
// Windows-1252 cannot write as its reference "&#N;" (PageToAnsi): such a reference is written as it stands, so
// that the page shows the character; any other "&" is escaped.
[[nodiscard]] std::string EscapeDataHtml(std::string_view ansi);

// When `text` holds such a reference at `i`: appends it as it stands, moves `i` to its last byte and answers
// true. For writers of HTML with their own rules for the rest.
bool AppendUnwritableReference(std::string& out, std::string_view text, std::size_t& i);

} // namespace ovra
