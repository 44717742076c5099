/*
 * Reference versions of the label steps that the one-pass cuts are checked against. CutLabel takes
 * the page text in front of a field and, when asked, cuts it to the last form or table. It then
 * collapses spaces, cuts option texts and the parenthesised, link, textarea, font, label and
 * script blocks, and removes fixed tags. Last, it reverses the text so that FirstTagText, which
 * works from the start, picks the text nearest the field.
 */
#pragma once
// The label steps done literally, as a reference for the one-pass versions: each cut searches again from
// the start of the shortened text, and the first tag text is re-scanned from its start in every round.

#include "core/WordDelimiters.h"
#include "engine/PageText.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ovra::test::literal {

// Only when no "<option" is left does it look for "< option". Each hit is erased up to the next
// '<'. If no '<' follows, only the '<' itself goes, so "a<option>one" gives "aoption>one".
inline std::string CutOptionTexts(std::string s) {
    for (;;) {
        auto at = s.find("<option");
        if (at == std::string::npos)
            at = s.find("< option");
        if (at == std::string::npos)
            return s;
        const auto next = s.find('<', at + 1);
        if (next == std::string::npos) {
            s.erase(at, 1);
            return s;
        }
        s.erase(at, next - at);
    }
}

// The close is searched from one past the open's start. An open with no close after it cuts off
// the whole rest, so "a(b)c(d" gives "ac".
inline std::string CutTagBlocks(std::string s, std::string_view open, std::string_view close) {
    for (;;) {
        const auto at = s.find(open);
        if (open.empty() || at == std::string::npos)
            return s;
        const auto end = s.find(close, at + 1);
        if (end == std::string::npos)
            return s.substr(0, at);
        s.erase(at, end + close.size() - at);
    }
}

// Each round takes p, the index just past the first '>', and l, the index just past the first '<'.
// If the '>' comes first and the piece before it holds more than two word characters, that piece
// is the answer. Otherwise a shorter piece before the '>' is kept and joined to the text after the
// '<', or everything up to the '<' is dropped.
inline std::string FirstTagText(std::string s) {
    for (;;) {
        std::size_t p = 0;
        int n = 0;
        if (!s.empty()) {
            const auto gt = s.find('>');
            p = gt == std::string::npos ? s.size() : gt + 1;
            n = static_cast<int>(
                std::count_if(s.begin(), s.begin() + static_cast<long>(p), [](char c) { return !IsWordDelimiter(c); }));
        }
        const auto lt = s.empty() ? std::string::npos : s.find('<');
        const std::size_t l = lt == std::string::npos ? 0 : lt + 1;
        if (p < l && n > 2)
            return s.substr(0, p - 1);
        if (l > 0)
            s = p <= l ? s.substr(0, p - 1) + s.substr(l) : s.substr(l);
        if (p == 0 || l == 0)
            break;
    }
    return s.substr(0, s.find('>'));
}

// After each erase the search resumes at the erase point, so text already passed is not searched
// again.
inline std::string RemoveEvery(std::string s, std::string_view what) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
    return s;
}

// Positions count from 1. A start of 0 takes everything up to the position; any other start takes
// the characters from start up to the position. No label is given when the position is 0 or not
// past the start.
inline std::string CutLabel(std::string_view pageText, std::size_t start, std::size_t position, bool first) {
    if (position == 0 || position <= start)
        return {};
    std::string text = start == 0 ? std::string(pageText.substr(0, position))
                                  : std::string(pageText.substr(start - 1, position - start));
    if (first)
        text = ovra::CutToLastFormOrTable(text);
    text = CutOptionTexts(ovra::CollapseSpaces(text));
    text = CutTagBlocks(text, "(", ")");
    text = CutTagBlocks(text, "<a", "/a>");
    text = CutTagBlocks(text, "<textarea", "/textarea>");
    text = CutTagBlocks(text, "<font", ">");
    text = CutTagBlocks(text, "<label", ">");
    text = CutTagBlocks(text, "<script", "/script>");
    for (const char* tag : {"&nbsp;", "<br>", "<strong>", "</strong>", "</font>", "</label>"})
        text = RemoveEvery(text, tag);
    std::reverse(text.begin(), text.end());
    text = ovra::CollapseSpaces(FirstTagText(text));
    std::reverse(text.begin(), text.end());
    return text;
}

} // namespace ovra::test::literal
