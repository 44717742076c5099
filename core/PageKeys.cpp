#include "core/PageKeys.h"

#include "core/WordDelimiters.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace ovra {

namespace {

constexpr std::string_view kWebPrefix = "www.";

std::string TrimLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ')
        ++start;
    return std::string(text.substr(start));
}

void KeepBefore(std::string& s, std::string_view what) {
    if (const auto at = s.find(what); at != std::string::npos)
        s.erase(at);
}

// An address taken apart the way a browser reads it, so that no part of the path, the query or the user
// information can pose as the host: scheme ":" ["//" [user "@"] host [":" port]] path ["?" query] ["#" ...].
// The parts are views of the address; the letter case stays as written.
struct AddressParts {
    std::string_view scheme; // without ":"; empty when the address has none
    bool hasAuthority = false;
    std::string_view host;
    std::string_view port; // with its ":", or empty
    std::string_view path; // up to "?" or "#"
};

bool IsSchemeText(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

AddressParts SplitAddress(std::string_view address) {
    AddressParts parts;
    std::string_view rest = address;
    if (const auto colon = rest.find(':'); colon != std::string_view::npos && IsSchemeText(rest.substr(0, colon))) {
        parts.scheme = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
    }
    if (!parts.scheme.empty() && rest.starts_with("//")) {
        rest.remove_prefix(2);
        // Browsers end the authority at a backslash too, so "a\@b" must not name the host b.
        const auto end = rest.find_first_of("/\\?#");
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        std::size_t portAt = authority.rfind(':');
        if (const auto bracket = authority.rfind(']');
            bracket != std::string_view::npos && portAt != std::string_view::npos && portAt < bracket)
            portAt = std::string_view::npos; // a colon inside an IPv6 literal
        parts.host = authority.substr(0, portAt);
        parts.port = portAt == std::string_view::npos ? std::string_view() : authority.substr(portAt);
        parts.hasAuthority = true;
    }
    parts.path = rest.substr(0, rest.find_first_of("?#"));
    return parts;
}

// The web-server prefix goes only as the first label of a host.
std::string_view WithoutWebPrefix(std::string_view host) {
    return host.starts_with(kWebPrefix) && host.size() > kWebPrefix.size() ? host.substr(kWebPrefix.size()) : host;
}

} // namespace

std::string GetSiteName(std::string_view address) {
    const std::string s = Trim(address);
    if (s.empty())
        return {};
    const AddressParts parts = SplitAddress(s);
    if (AnsiLowerCase(parts.scheme) == "file")
        return "_";
    if (parts.hasAuthority)
        return std::string(WithoutWebPrefix(parts.host));
    // No "//" after a scheme ("about:blank", "example.com/path"): the text before the first "/", then
    // before the first ":", then without user information.
    std::string site = s;
    KeepBefore(site, "/");
    KeepBefore(site, ":");
    if (const auto at = site.rfind('@'); at != std::string::npos)
        site.erase(0, at + 1);
    return std::string(WithoutWebPrefix(site));
}

std::string TrimURL(std::string_view address) {
    try {
        const AddressParts parts = SplitAddress(address);
        std::string s;
        if (parts.hasAuthority) {
            s = std::string(parts.scheme) + "://" + std::string(WithoutWebPrefix(parts.host)) + std::string(parts.port);
        } else {
            s = parts.scheme.empty() ? std::string() : std::string(parts.scheme) + ":";
        }
        std::string_view path = parts.path;
        // An "index." page is cut together with the "/" in front of it.
        const auto slash = path.rfind('/');
        const std::size_t segment = slash == std::string_view::npos ? 0 : slash + 1;
        if (path.substr(segment).starts_with("index."))
            path = path.substr(0, segment == 0 ? 0 : segment - 1);
        s += path;
        if (!s.empty() && s.back() == '/')
            s.pop_back();
        return s;
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("\rTrimURL\r") + error.what());
    }
}

std::string FirstTagText(std::string_view text) {
    // The text S is kept as `run` (short text runs joined so far; it holds no "<" or ">") followed by the
    // rest of `text` from `at`. Each round either returns, removes a ">" ... "<" stretch (the run grows) or
    // drops everything up to a "<" (the run is dropped too), so one forward pass does what repeated
    // searches from the start of S would; the text characters of a stretch come from running counts.
    constexpr auto npos = std::string_view::npos;
    std::vector<int> counted(text.size() + 1, 0); // text characters in text[0, i)
    for (std::size_t i = 0; i < text.size(); ++i)
        counted[i + 1] = counted[i] + (IsWordDelimiter(text[i]) ? 0 : 1);
    std::string run;
    int runCharacters = 0;
    std::size_t at = 0;
    std::size_t gt = text.find('>');
    std::size_t lt = text.find('<');
    for (;;) {
        if (gt != npos && gt < at)
            gt = text.find('>', at);
        if (lt != npos && lt < at)
            lt = text.find('<', at);
        const std::size_t size = run.size() + (text.size() - at);
        const std::size_t end = gt == npos ? text.size() : gt + 1; // end of S[1..P] in text
        const std::size_t p = gt == npos ? size : run.size() + (gt - at) + 1;
        const std::size_t l = lt == npos ? 0 : run.size() + (lt - at) + 1;
        const int n = runCharacters + counted[end] - counted[at];
        if (p < l && n > 2)
            return run + std::string(text.substr(at, gt - at));
        if (l > 0) {
            if (p <= l) {
                // Without a ">" the "<" is the last character of S: only it goes.
                const std::size_t stop = gt == npos ? lt : gt;
                run.append(text.substr(at, stop - at));
                runCharacters += counted[stop] - counted[at];
            } else {
                run.clear();
                runCharacters = 0;
            }
            at = lt + 1;
        }
        if (p == 0 || l == 0)
            break;
    }
    if (gt != npos && gt < at)
        gt = text.find('>', at);
    return run + std::string(text.substr(at, (gt == npos ? text.size() : gt) - at));
}

int IndexOfSubstr(const std::vector<std::string>* list, std::string_view text, bool ignoreCase) {
    if (!list || text.empty())
        return -1;
    const std::string wanted = ignoreCase ? AnsiUpperCase(text) : std::string(text);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string& line = (*list)[i];
        const bool found =
            ignoreCase ? AnsiUpperCase(line).find(wanted) != std::string::npos : line.find(wanted) != std::string::npos;
        if (found)
            return static_cast<int>(i);
    }
    return -1;
}

int LastPos(std::string_view sub, std::string_view text) {
    const std::string reversed(text.rbegin(), text.rend());
    const auto at = sub.empty() ? std::string::npos : reversed.find(sub);
    if (at == std::string::npos)
        return 0;
    return static_cast<int>(text.size() - (at + 1) + 1);
}

std::string ActionFromTagText(std::string_view tagText) {
    const auto word = tagText.find("action");
    if (word == std::string_view::npos)
        return {};
    const std::string rest = TrimLeft(tagText.substr(word + 6));
    if (rest.empty() || rest[0] != '=')
        return {};
    const std::string value = TrimLeft(std::string_view(rest).substr(1));
    if (value.empty())
        return {};
    if (value[0] == '\'' || value[0] == '"') {
        const auto close = value.find(value[0], 1);
        return close == std::string::npos ? std::string{} : value.substr(1, close - 1);
    }
    const auto blank = value.find(' ', 1);
    return blank == std::string::npos ? value : value.substr(0, blank);
}

std::string AddressOrigin(std::string_view address) {
    std::string trimmed = TrimLeft(address);
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= ' ')
        trimmed.pop_back();
    const AddressParts parts = SplitAddress(trimmed);
    const std::string scheme = AnsiLowerCase(std::string(parts.scheme));
    if (scheme == "file")
        return "file://";
    if (!parts.hasAuthority || parts.host.empty())
        return {};
    return scheme + "://" + AnsiLowerCase(std::string(parts.host)) + std::string(parts.port);
}

} // namespace ovra
