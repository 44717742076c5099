#pragma once
// Windows-1252 text of the logic to and from QString, where text meets Qt.

#include <QString>

#include <string>
#include <string_view>

namespace ovra {

[[nodiscard]] QString ToQString(std::string_view ansi);
[[nodiscard]] std::string FromQString(const QString& text);

// The same for the user's own data (profile values and names), which must keep every character: one that
// Windows-1252 cannot write is held as its numeric character reference "&#N;", as page text holds it
// (PageToAnsi), and shown as the character again.
[[nodiscard]] QString DataToQString(std::string_view ansi);
[[nodiscard]] std::string DataFromQString(const QString& text);

} // namespace ovra
