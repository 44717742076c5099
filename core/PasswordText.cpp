#include "core/PasswordText.h"

#include "core/SecureWipe.h"
#include "platform/text/AnsiText.h"

namespace ovra {

std::optional<std::string> ProfilePasswordBytes(std::string_view utf8) {
    std::string ansi = Utf8ToAnsi(utf8);
    // The conversion writes "?" for what it cannot hold: the text fits when it comes back unchanged.
    std::string back = AnsiToUtf8(ansi);
    const bool fits = back == utf8 && ansi.find('\0') == std::string::npos;
    SecureWipe(back);
    if (fits)
        return ansi;
    SecureWipe(ansi);
    return std::nullopt;
}

} // namespace ovra
