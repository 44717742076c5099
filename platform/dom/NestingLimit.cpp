#include "platform/dom/NestingLimit.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <unordered_map>

namespace ovra::detail {

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never stay open (void) or that the parser closes by itself: they do not add depth.
bool AddsNoDepth(std::string_view name) {
    return IsOneOf(name,
                   {"area",     "base",   "basefont", "bgsound",  "br",    "col",    "embed", "frame", "hr",    "img",
                    "input",    "keygen", "link",     "meta",     "param", "source", "track", "wbr",   "p",     "li",
                    "dt",       "dd",     "option",   "optgroup", "tr",    "td",     "th",    "tbody", "thead", "tfoot",
                    "colgroup", "rb",     "rt",       "rp",       "html",  "head",   "body"});
}

// Elements whose content is not markup: everything up to their end tag is skipped. (The parser runs without
// scripting, so the content of "noscript" is markup and counts.)
bool IsRawText(std::string_view name) {
    return IsOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

bool AlwaysKept(std::string_view name) {
    return IsRawText(name) || IsOneOf(name, {"form", "select", "button", "label", "frameset", "table"});
}

// Position after the ">" that ends the tag starting at `pos`, minding quoted attribute values.
std::size_t TagEnd(std::string_view html, std::size_t pos) {
    char quote = 0;
    for (; pos < html.size(); ++pos) {
        const char c = html[pos];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return pos + 1;
        }
    }
    return html.size();
}

std::string LowerName(std::string_view html, std::size_t pos) {
    std::string name;
    while (pos < html.size() && (std::isalnum(static_cast<unsigned char>(html[pos])) || html[pos] == '-'))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[pos++])));
    return name;
}

// Position of the end tag "</name" at or after `pos` (case-insensitive), or the end of the text.
std::size_t FindEndTag(std::string_view html, std::size_t pos, const std::string& name) {
    while ((pos = html.find("</", pos)) != std::string_view::npos) {
        if (LowerName(html, pos + 2) == name)
            return pos;
        pos += 2;
    }
    return html.size();
}

} // namespace

std::string LimitNesting(std::string_view html, int maxNesting) {
    std::string out;
    bool dropped = false;
    std::size_t copiedTo = 0; // html[0, copiedTo) is in `out` once something was dropped
    const auto drop = [&](std::size_t from, std::size_t to) {
        if (!dropped)
            out.reserve(html.size());
        dropped = true;
        out.append(html.substr(copiedTo, from - copiedTo));
        copiedTo = to;
    };
    // Only an end tag that closes a counted element lowers the depth, and the end tags of dropped start tags
    // go too: counted, stray or dropped end tags would make room for yet deeper nesting.
    std::unordered_map<std::string, int> open;
    std::unordered_map<std::string, int> droppedOpen;
    int depth = 0;
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        if (html.compare(pos, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", pos + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const bool endTag = pos + 1 < html.size() && html[pos + 1] == '/';
        const std::string name = LowerName(html, pos + (endTag ? 2 : 1));
        if (name.empty()) {
            // "<!DOCTYPE ...>" and "<?...>" are skipped whole; any other "<" is text.
            const bool declaration = html.compare(pos, 2, "<!") == 0 || html.compare(pos, 2, "<?") == 0;
            pos = declaration ? TagEnd(html, pos) : pos + 1;
            continue;
        }
        const std::size_t end = TagEnd(html, pos);
        if (endTag) {
            if (const auto it = droppedOpen.find(name); it != droppedOpen.end() && it->second > 0) {
                --it->second;
                drop(pos, end);
            } else if (const auto counted = open.find(name); counted != open.end() && counted->second > 0) {
                --counted->second;
                --depth;
            }
        } else if (IsRawText(name)) {
            pos = FindEndTag(html, end, name);
            continue;
        } else if (!AddsNoDepth(name)) {
            if (depth >= maxNesting && !AlwaysKept(name)) {
                ++droppedOpen[name];
                drop(pos, end);
            } else {
                ++open[name];
                ++depth;
            }
        }
        pos = end;
    }
    if (!dropped)
        return std::string(html);
    out.append(html.substr(copiedTo));
    return out;
}

} // namespace ovra::detail
