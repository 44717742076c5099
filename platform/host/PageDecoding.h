#pragma once
// A page's bytes turned into the text the page model reads (Windows-1252, every other character as the
// reference "&#N;"), decoded in the character encoding a browser would choose for them.

#include <string>
#include <string_view>

namespace ovra {

enum class PageKind {
    Markup,   // HTML: a <meta> in the first bytes may declare the encoding
    PlainText // text shown as it is: only a byte order mark or the server may
};

// The encoding is, in this order: the one a byte order mark gives (the mark is dropped); the one
// `transportCharset` names (the charset of an HTTP Content-Type, empty for a local file); the one the
// markup declares in its first bytes; UTF-8 when the bytes hold characters beyond ASCII and are valid UTF-8
// (the detection the HTML standard suggests, for saved pages); else windows-1252, the standard's fallback for
// an undetermined locale. A label browsers do not know counts as none. Bytes a legacy encoding cannot decode
// become U+FFFD, as in browsers; malformed UTF-8 becomes "?", as wherever the page model reads UTF-8.
[[nodiscard]] std::string DecodePage(std::string bytes, std::string_view transportCharset, PageKind kind);

} // namespace ovra
