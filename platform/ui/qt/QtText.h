#pragma once
// Windows-1252 text of the logic to and from QString, where text meets Qt.

#include <QString>

#include <string>
#include <string_view>

namespace ovra {

[[nodiscard]] QString ToQString(std::string_view ansi);
[[nodiscard]] std::string FromQString(const QString& text);

} // namespace ovra
