/*
 * Fetches a page's site icon into the installation's Icon folder. It takes the first "shortcut
 * icon" link of the document, resolves it against the page address (or falls back to
 * /favicon.ico), turns the site name into a file name that stays inside the folder, and downloads
 * only when that file is not there yet. Downloads go through HttpGet under limits shared by all
 * threads behind a mutex, and a file is the answer only when it reads as an icon.
 */
#include "core/browseraccess/SiteIcons.h"

#include "core/FileRoutines.h"
#include "core/PageKeys.h"
#include "core/StartupPaths.h"
#include "platform/com/ComError.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/fs/Files.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace ovra {

namespace {

std::mutex g_limitsMutex;
// Starting limits until SetDownloadLimits replaces them: 4 MiB (4 × 1024 × 1024), then 20000 ms
// and 10000 ms, in HttpLimits' field order.
HttpLimits g_limits{4u * 1024 * 1024, std::chrono::milliseconds(20000), std::chrono::milliseconds(10000)};

std::string LowerAtoZ(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// "name:" before any "/", "?" or "#": the link names its own scheme.
bool HasScheme(std::string_view link) {
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    for (const char c : link.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// An absolute path with its "." and ".." segments resolved; ".." never climbs above the root.
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    // Starting at 1 skips the leading '/' that every path given here carries; each pass takes the
    // text up to the next '/' or the end.
    size_t start = 1;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
            // A trailing ".." or "." leaves an empty last segment so the result keeps its final
            // '/': "/a/b/.." gives "/a/", and "/a/../../x" gives "/x".
            if (last)
                segments.emplace_back();
        } else if (segment == ".") {
            if (last)
                segments.emplace_back();
        } else {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto segment : segments) {
        out += '/';
        out += segment;
    }
    return out.empty() ? "/" : out;
}

// The first link element of the document whose rel reads "shortcut icon": its href, lower case, trimmed.
std::string ShortcutIconLink(IHTMLDocument2* document) {
    ComPtr<IHTMLElementCollection> all;
    CheckPageCall(document->get_all(all.Put()), "all");
    // Only the link elements: the page's others cost no object each.
    ComPtr<IHTMLElementCollection> links;
    CheckPageCall(all->tags({"link"}, links.Put()), "all.tags");
    int32_t length = 0;
    CheckPageCall(links->get_length(&length), "links.length");
    for (int32_t i = 0; i < length; ++i) {
        ComPtr<IHTMLElement> element;
        CheckPageCall(links->item(i, element.Put()), "links.item");
        const auto link = element.As<IHTMLLinkElement>();
        if (!link)
            continue;
        std::string rel;
        CheckPageCall(link->get_rel(&rel), "rel");
        // The rel must equal "shortcut icon" apart from ASCII letter case; a rel of just "icon" is
        // passed over.
        if (LowerAtoZ(rel) != "shortcut icon")
            continue;
        std::string href;
        CheckPageCall(link->get_href(&href), "href");
        return Trim(href);
    }
    return {};
}

} // namespace

void SetDownloadLimits(const HttpLimits& limits) {
    // Limits are copied whole under the mutex, so a download started while they change uses
    // entirely the old set or entirely the new one.
    std::lock_guard lock(g_limitsMutex);
    g_limits = limits;
}

HttpLimits DownloadLimits() {
    std::lock_guard lock(g_limitsMutex);
    return g_limits;
}

bool DownloadFile(const std::string& address, const std::string& fileName, const DownloadProgress& progress) {
    if (!IsHttpAddress(address))
        return false;
    // The body is kept until it is complete and then written as the system writes every file: whole, in place
    // of any earlier one, owner-only whatever the umask. The read is bounded (DownloadLimits).
    std::string body;
    std::uint64_t total = 0;
    const auto onHead = [&](const HttpHead& head) {
        // A head outside 200 to 299 sets nothing, so total stays 0 and no progress is reported for
        // that response.
        if (head.status < 200 || head.status > 299)
            return;
        total = head.contentLength.value_or(0);
        // The size is announced only when the server sent a length; a length of 0 still announces
        // 0, but leaves total at 0 so block reports stay off.
        if (head.contentLength && progress)
            progress(1, total);
    };
    const auto onBlock = [&](std::string_view block) {
        body.append(block);
        if (progress && total > 0)
            progress(2, block.size());
        return true;
    };
    // An incomplete read returns before any write, so an earlier file of that name is left as it
    // was.
    if (!HttpGet(address, DownloadLimits(), onHead, onBlock).complete)
        return false;
    WriteFileAtomic(fileName, body);
    if (progress && total > 0)
        progress(2, 0); // the end of the body, as the last (empty) block
    return true;
}

std::string IconFolder() {
    return InstalledFile(DllPath(), "Icon/");
}

std::string IconFileName(const std::string& siteKey) {
    std::string name = siteKey;
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            c = '_';
    }
    // Leading dots become '_' as well, so a key ".." gives "__.ico" and no name starts with a dot.
    for (char& c : name) {
        if (c != '.')
            break;
        c = '_';
    }
    return name + ".ico";
}

std::string FaviconAddress(const std::string& pageUrl, const std::string& link) {
    // A page address without "://" leaves the link unresolved and returned as it is, even when
    // empty.
    const auto schemeEnd = pageUrl.find("://");
    if (schemeEnd == std::string::npos)
        return link;
    const std::string scheme = pageUrl.substr(0, schemeEnd + 3);
    // The host ends at the path, the query or the fragment, whichever comes first.
    const auto hostEnd = pageUrl.find_first_of("/?#", schemeEnd + 3);
    const std::string origin = pageUrl.substr(0, hostEnd);
    std::string path = hostEnd == std::string::npos || pageUrl[hostEnd] != '/' ? "/" : pageUrl.substr(hostEnd);
    path = path.substr(0, path.find_first_of("?#"));

    if (link.empty())
        return origin + "/favicon.ico";
    if (HasScheme(link))
        return link;
    if (link.starts_with("//"))
        return scheme + link.substr(2);
    if (link.starts_with("/"))
        return origin + RemoveDotSegments(link);
    // A relative link joins the page's folder: with path "/a/b.html", "../i.ico" becomes
    // "/a/../i.ico" and then "/i.ico".
    return origin + RemoveDotSegments(path.substr(0, path.rfind('/') + 1) + link);
}

std::string GetFavicon(IHTMLDocument2* document) {
    if (!document)
        throw ComError(E_POINTER, "GetFavicon: no document");
    std::string url;
    CheckPageCall(document->get_URL(&url), "URL");
    const std::string site = GetSiteName(url);
    const std::string link = FaviconAddress(url, ShortcutIconLink(document));
    // Without an installation folder the icons would land in the working folder.
    if (DllPath().empty())
        throw std::runtime_error("GetFavicon: the installation folder is not known");
    const std::filesystem::path folder = IconFolder();
    ForceDirectories(folder);
    const std::string name = IconFileName(site);
    const std::filesystem::path file = folder / name;
    // Both sides are normalised, and parent_path of a folder path ending in '/' drops only that
    // '/', so the icon's parent must be the folder itself; a name that climbs or nests is refused
    // before any download.
    if (file.parent_path().lexically_normal() != folder.lexically_normal().parent_path())
        throw std::runtime_error("the icon name " + name + " leaves the icon folder");
    // An icon already on disk is reused without a download; either way the answer rests on the
    // file being there and reading as an icon, not on DownloadFile's result.
    if (!std::filesystem::exists(file))
        (void)DownloadFile(link, file.string());
    return std::filesystem::exists(file) && IsIconFile(file.string()) ? name : std::string();
}

} // namespace ovra
