#pragma once
// Where a browser window's pages come from: file:, http:, https: and about:blank addresses, read within
// limits and decoded as a browser decodes them (PageDecoding.h) into the page text the page model parses
// (Windows-1252), with the browser's document type.

#include "platform/host/HttpFetch.h"

#include <optional>
#include <string>
#include <string_view>

namespace ovra {

struct LoadedPage {
    std::string url;  // the address shown
    std::string type; // "HTML Document", "Text Document", "File Folder", "<media type> Document"
    std::string html; // the markup given to the page model (a text file comes wrapped in <pre>)
};

// Reads the address. A failure (no such file, a refused scheme, an HTTP error, a time-out, a body beyond
// the size cap) gives nullopt with `error` naming the address and the cause.
[[nodiscard]] std::optional<LoadedPage> LoadPage(const std::string& url, const HttpLimits& limits, std::string* error);

// The address a browser opens for what was typed or stored: one without a scheme (a site key such as
// "example.com/path", also with a port) is taken as a web address, "http://" put in front; any other stays.
[[nodiscard]] std::string AddressWithScheme(std::string_view address);

// True for a file: address (without regard to case).
[[nodiscard]] bool IsLocalFileAddress(std::string_view url);

// The page the window shows in place of one that could not be had: an HTML page that says why.
[[nodiscard]] LoadedPage NavigationErrorPage(const std::string& url, const std::string& error);

} // namespace ovra
