#pragma once
// The character set a page declares in its first bytes, found as browsers find it before parsing: the HTML
// standard's prescan of the byte stream for a <meta charset> or <meta http-equiv="Content-Type"> element.

#include "platform/host/TextEncoding.h"

#include <string_view>

namespace ovra {

// The encoding declared within the first 1024 bytes, skipping comments and the attributes of other tags;
// nullptr when none is, or only labels browsers do not know. A declared UTF-16 is read as UTF-8 and
// x-user-defined as windows-1252, as browsers do (a page that could declare itself is neither).
[[nodiscard]] const TextEncoding* PrescanForEncoding(std::string_view bytes);

} // namespace ovra
