#pragma once
// What a profile password may hold: one rule for every place where one is typed (the password dialog, the
// headless run's terminal). The cipher keys on the password's Windows-1252 bytes, so a character without such
// a byte cannot be part of it: it is refused whole, never dropped or turned into "?", which would leave a
// shorter or shared password. NUL is refused too: the password also travels as text (the cache line, the
// command line of Profiles).

#include <optional>
#include <string>
#include <string_view>

namespace ovra {

// The password's Windows-1252 bytes, or nothing when the UTF-8 text holds a character that a profile password
// cannot hold (or is no valid UTF-8). Nothing of a refused text is kept.
[[nodiscard]] std::optional<std::string> ProfilePasswordBytes(std::string_view utf8);

} // namespace ovra
