#pragma once
// Site icons: each site's icon is fetched once from its web server into the icon folder, DllPath + "Icon/",
// as SiteKey + ".ico", and used while it is a valid icon file. Downloads speak only http and https, check
// the status, and are bounded in size and time; a failed one leaves no file, so the next call tries again.

#include "platform/dom/HtmlInterfaces.h"
#include "platform/host/HttpFetch.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ovra {

// Stage 1 with the total size in bytes (when the server gives it), stage 2 with the byte count of each
// block written and 0 at the end (only when a total was given).
using DownloadProgress = std::function<void(int stage, std::uint64_t value)>;

// Limits of DownloadFile; by default 4 MB and 20 seconds.
void SetDownloadLimits(const HttpLimits& limits);
[[nodiscard]] HttpLimits DownloadLimits();

// Reads the address into the file (replacing it; owner-only) and answers true once the whole body of a 2xx answer is
// written. An address that cannot be read, an error status, a time-out or a body beyond the size cap give
// false and leave no file behind. Errors in writing the file raise std::runtime_error naming it.
bool DownloadFile(const std::string& address, const std::string& fileName, const DownloadProgress& progress = {});

// The icon folder, DllPath + "Icon/".
[[nodiscard]] std::string IconFolder();

// The icon file name of a site: the site key + ".ico" when the key is a plain file name; otherwise every
// character that could leave the folder or is not allowed in a name (separators, control characters,
// leading dots) is replaced by "_", so the name always stays inside the icon folder.
[[nodiscard]] std::string IconFileName(const std::string& siteKey);

// The address an icon link of a page stands for: a link with a scheme stays as it is; "//host/..." takes
// the page's scheme; "/..." the page's scheme, host and port; any other link is taken from the page's
// folder; "." and ".." segments are resolved. Without a link, the site's "/favicon.ico".
[[nodiscard]] std::string FaviconAddress(const std::string& pageUrl, const std::string& link);

// Fetches the icon of the document's site into the icon folder (once; an existing file is never fetched
// again) and answers its file name when the file is a valid icon, else "". Errors of the page, of the
// folder (none when DllPath is not known) and of the file raise errors to the caller; a download that fails
// does not.
[[nodiscard]] std::string GetFavicon(IHTMLDocument2* document);

} // namespace ovra
