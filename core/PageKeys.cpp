#include "core/PageKeys.h"

#include "core/WordDelimiters.h"
#include "platform/text/AnsiText.h"

#include <algorithm>
#include <stdexcept>

namespace ovra {

namespace {

constexpr std::string_view kWebPrefix = "www.";

std::string TrimLeft(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ')
        ++start;
    return std::string(text.substr(start));
}

void KeepBefore(std::string& s, std::string_view what)
{
    if (const auto at = s.find(what); at != std::string::npos)
        s.erase(at);
}

int TextCharacters(std::string_view s)
{
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !IsWordDelimiter(c); }));
}

} // namespace

std::string GetSiteName(std::string_view address)
{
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

std::string TrimURL(std::string_view address)
{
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

std::string FirstTagText(std::string_view text)
{
    std::string s(text);
    for (;;) {
        std::size_t p = 0; // 1-based position of the first ">", or the length when there is none
        int n = 0;
        if (!s.empty()) {
            const auto gt = s.find('>');
            p = gt == std::string::npos ? s.size() : gt + 1;
            n = TextCharacters(std::string_view(s).substr(0, p));
        }
        const auto lt = s.empty() ? std::string::npos : s.find('<');
        const std::size_t l = lt == std::string::npos ? 0 : lt + 1;
        if (p < l && n > 2)
            return s.substr(0, p - 1);
        if (l > 0) {
            if (p <= l)
                s = s.substr(0, p - 1) + s.substr(l);
            else
                s.erase(0, l);
        }
        if (p == 0 || l == 0)
            break;
    }
    const auto gt = s.find('>');
    return gt == std::string::npos ? s : s.substr(0, gt);
}

int IndexOfSubstr(const std::vector<std::string>* list, std::string_view text, bool ignoreCase)
{
    if (!list || text.empty())
        return -1;
    const std::string wanted = ignoreCase ? AnsiUpperCase(text) : std::string(text);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string& line = (*list)[i];
        const bool found = ignoreCase ? AnsiUpperCase(line).find(wanted) != std::string::npos
                                      : line.find(wanted) != std::string::npos;
        if (found)
            return static_cast<int>(i);
    }
    return -1;
}

int LastPos(std::string_view sub, std::string_view text)
{
    const std::string reversed(text.rbegin(), text.rend());
    const auto at = sub.empty() ? std::string::npos : reversed.find(sub);
    if (at == std::string::npos)
        return 0;
    return static_cast<int>(text.size() - (at + 1) + 1);
}

std::string ActionFromTagText(std::string_view tagText)
{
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
