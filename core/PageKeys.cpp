#include "core/PageKeys.h"

#include "core/WordDelimiters.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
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

} // namespace

std::string GetSiteName(std::string_view address) {
    std::string s = Trim(address);
    if (s.find("file://") != std::string::npos)
        s = "_";
    if (s.empty())
        return {};
    if (const auto at = s.find(kWebPrefix); at != std::string::npos)
        s.erase(0, at + kWebPrefix.size());
    else if (const auto scheme = s.find("://"); scheme != std::string::npos)
        s.erase(0, scheme + 3);
    KeepBefore(s, "/");
    KeepBefore(s, ":");
    return s;
}

std::string TrimURL(std::string_view address) {
    try {
        std::string s(address);
        if (const auto at = s.find(kWebPrefix); at != std::string::npos)
            s.erase(at, kWebPrefix.size());
        if (const auto at = s.find("index."); at != std::string::npos)
            s.erase(at == 0 ? 0 : at - 1);
        KeepBefore(s, "#");
        KeepBefore(s, "?");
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

} // namespace ovra
