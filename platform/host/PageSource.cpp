/*
 * Turns an address into page markup with a browser document type. about:blank gives an empty page,
 * file: addresses are read from disk (a folder becomes a list of its entry names), and http
 * addresses are fetched through HttpGetText. Bytes are decoded by DecodePage as markup or plain
 * text, and plain text is escaped into a pre block. LoadPage points the error pointer at a local
 * string when the caller passes none, so the helpers can write their message without checking.
 */
#include "platform/host/PageSource.h"

#include "platform/host/PageDecoding.h"
#include "platform/text/AnsiText.h"
#include "platform/text/HtmlEscape.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ovra {

namespace {

// Replaces each %XX with the byte of its two hex digits, so "a%20b" gives "a b". A % without two
// hex digits after it, as in "a%2", is kept as it is, and the bound i + 2 < size keeps both digit
// reads inside the text.
std::string DecodePercent(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsHtmlName(const std::string& lowerName) {
    return lowerName.ends_with(".html") || lowerName.ends_with(".htm") || lowerName.ends_with(".xhtml") ||
           lowerName.ends_with(".shtml");
}

LoadedPage TextPage(std::string url, const std::string& text) {
    return {std::move(url), "Text Document", "<html><body><pre>" + EscapeHtml(text) + "</pre></body></html>"};
}

std::optional<LoadedPage> LoadFile(const std::string& url, const HttpLimits& limits, std::string* error) {
    // file:///path and file://localhost/path; the host part of any other form is not reached.
    std::string rest = url.substr(7);
    if (AnsiLowerCase(rest).starts_with("localhost/"))
        rest = rest.substr(9);
    if (rest.empty() || rest.front() != '/') {
        *error = "not a local file address: " + url;
        return std::nullopt;
    }
    // Percent escapes are undone only after the host part is cut, so "%20" in the path names a
    // file with a blank in its name.
    const std::filesystem::path path(DecodePercent(rest));
    std::error_code ec;
    // A folder is listed rather than read. A folder that cannot be opened leaves the iterator at
    // its end and gives an empty list.
    if (std::filesystem::is_directory(path, ec)) {
        std::string list = "<html><body><ul>";
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            list += "<li>" + EscapeHtml(entry.path().filename().string()) + "</li>";
        return LoadedPage{url, "File Folder", list + "</ul></body></html>"};
    }
    // A path that is missing or cannot be read is not a directory, so it reaches this point and is
    // reported from file_size's error code. The size is checked before anything is read, so a file
    // above limits.maxBytes is refused without being loaded.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        *error = "cannot open " + url + ": " + ec.message();
        return std::nullopt;
    }
    if (size > limits.maxBytes) {
        *error = "the file " + url + " exceeds " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // The string is sized first so that read fills it in place. A short read, such as from a file
    // that shrank after file_size, fails the stream and the whole load.
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        *error = "cannot read " + url;
        return std::nullopt;
    }
    // Only the file name's ending decides between HTML and text. ".HTM" counts too, because the
    // name is lowered first.
    if (IsHtmlName(AnsiLowerCase(path.filename().string())))
        return LoadedPage{url, "HTML Document", DecodePage(std::move(bytes), {}, PageKind::Markup)};
    return TextPage(url, DecodePage(std::move(bytes), {}, PageKind::PlainText));
}

std::optional<LoadedPage> LoadHttp(const std::string& url, const HttpLimits& limits, std::string* error) {
    HttpHead head;
    auto body = HttpGetText(url, limits, &head, error);
    if (!body)
        return std::nullopt;
    const std::string& type = head.contentType;
    // A missing content type is treated as HTML. Other text types become escaped text pages, and
    // any other type yields an empty page whose type names the media type, for example "image/png
    // Document".
    if (type.empty() || type == "text/html" || type == "application/xhtml+xml")
        return LoadedPage{url, "HTML Document", DecodePage(std::move(*body), head.charset, PageKind::Markup)};
    if (type.starts_with("text/"))
        return TextPage(url, DecodePage(std::move(*body), head.charset, PageKind::PlainText));
    return LoadedPage{url, type + " Document", "<html><body></body></html>"};
}

} // namespace

std::string AddressWithScheme(std::string_view address) {
    // A scheme is letters, digits, "+", "-" and "." after a first letter, ended by ":"; "host:8080" is a
    // host with a port, not a scheme.
    const auto colon = address.find(':');
    const auto isSchemeChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    };
    if (colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(address[0])) &&
        std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar)) {
        const std::string_view rest = address.substr(colon + 1);
        const auto portEnd = rest.find_first_of("/?#");
        const std::string_view port = rest.substr(0, portEnd);
        const bool isPort = !port.empty() && std::all_of(port.begin(), port.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        if (!isPort)
            return std::string(address);
    }
    if (address.empty())
        return {};
    return "http://" + std::string(address);
}

bool IsLocalFileAddress(std::string_view url) {
    // substr clamps to the text's length, so a text shorter than five characters just compares
    // unequal.
    return AnsiLowerCase(url.substr(0, 5)) == "file:";
}

std::optional<LoadedPage> LoadPage(const std::string& url, const HttpLimits& limits, std::string* error) {
    std::string scratch;
    // The helpers write their message unconditionally, so a null error pointer is swapped for a
    // local string.
    if (!error)
        error = &scratch;
    const std::string lower = AnsiLowerCase(url);
    // about:blank is matched in any letter case and answered without any read.
    if (lower == "about:blank")
        return LoadedPage{url, "HTML Document", "<html><body></body></html>"};
    if (IsLocalFileAddress(url))
        return LoadFile(url, limits, error);
    if (IsHttpAddress(url))
        return LoadHttp(url, limits, error);
    *error = "the browser does not open this kind of address: " + url;
    return std::nullopt;
}

LoadedPage NavigationErrorPage(const std::string& url, const std::string& error) {
    // The error text is escaped because it holds the address, which may contain markup characters.
    return {url, "HTML Document",
            "<html><head><title>Navigation failed</title></head><body><p>" + EscapeHtml(error) + "</p></body></html>"};
}

} // namespace ovra
