#include "engine/PageText.h"

#include "core/PageKeys.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {

namespace {

constexpr auto npos = std::string::npos;

// A text being cut from front to back: the part already passed over (`m_kept`), followed by the rest of
// the source from `m_at`. A cut near the front of the rest moves the passed-over source into `m_kept`
// once, so a run of cuts costs one pass instead of one copy of the whole text per cut. Positions are
// 0-based offsets into the current text.
class CutText {
public:
    explicit CutText(std::string_view source) : m_source(source) {}

    // The first occurrence of `what` that starts at `from` or later.
    [[nodiscard]] std::size_t Find(std::string_view what, std::size_t from) const {
        const std::size_t kept = m_kept.size();
        if (from < kept) {
            if (const auto at = m_kept.find(what, from); at != npos)
                return at;
            // Occurrences that start in the kept part and run on into the rest.
            const std::size_t first = std::max(from, kept >= what.size() ? kept - what.size() + 1 : 0);
            for (std::size_t i = first; i < kept; ++i)
                if (Matches(i, what))
                    return i;
        }
        const auto at = m_source.find(what, m_at + (std::max(from, kept) - kept));
        return at == npos ? npos : at - m_at + kept;
    }

    // Removes [from, to).
    void Erase(std::size_t from, std::size_t to) {
        if (to <= m_kept.size()) {
            m_kept.erase(from, to - from);
            return;
        }
        Pass(from);
        m_at += to - m_kept.size();
        m_kept.resize(from);
    }

    // Keeps only the text before `at`.
    void Truncate(std::size_t at) {
        if (at <= m_kept.size())
            m_kept.resize(at);
        else
            Pass(at);
        m_at = m_source.size();
    }

    [[nodiscard]] std::string Take() && {
        m_kept.append(m_source.substr(m_at));
        return std::move(m_kept);
    }

private:
    // Moves the source up to text offset `at` into the kept part.
    void Pass(std::size_t at) {
        if (at > m_kept.size()) {
            const std::size_t count = at - m_kept.size();
            m_kept.append(m_source.substr(m_at, count));
            m_at += count;
        }
    }

    [[nodiscard]] bool Matches(std::size_t i, std::string_view what) const {
        const std::size_t size = m_kept.size() + (m_source.size() - m_at);
        if (i + what.size() > size)
            return false;
        for (std::size_t j = 0; j < what.size(); ++j) {
            const std::size_t k = i + j;
            const char c = k < m_kept.size() ? m_kept[k] : m_source[m_at + k - m_kept.size()];
            if (c != what[j])
                return false;
        }
        return true;
    }

    std::string_view m_source;
    std::size_t m_at = 0;
    std::string m_kept;
};

// Removes the option entries found by `tag`: from the tag's "<" up to the next "<", or only that "<" when
// none follows (which ends the whole cut). Since an entry always ends at a "<" and the tag holds only its
// first "<", no cut can form a new tag across its seam, so the search goes on where the cut was.
bool CutOptions(CutText& text, std::string_view tag) {
    for (std::size_t from = 0;;) {
        const std::size_t at = text.Find(tag, from);
        if (at == npos)
            return true;
        const std::size_t next = text.Find("<", at + 1);
        if (next == npos) {
            text.Erase(at, at + 1);
            return false;
        }
        text.Erase(at, next);
        from = at;
    }
}

std::string RemoveAll(std::string_view s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (auto at = s.find(what); at != npos; at = s.find(what, from)) {
        out.append(s.substr(from, at - from));
        from = at + what.size();
    }
    out.append(s.substr(from));
    return out;
}

std::string Reversed(std::string_view s) {
    return std::string(s.rbegin(), s.rend());
}

} // namespace

std::string PrepareHTML(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s)
        if (c != '\r' && c != '\n')
            out.push_back(AnsiLowerChar(c));
    return out;
}

std::string CollapseSpaces(std::string_view s) {
    if (s.empty())
        return {};
    std::string out(1, s[0]);
    out.reserve(s.size());
    char before = s[0];
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i] == '\t' ? ' ' : s[i];
        if (!(c == ' ' && before == ' '))
            out.push_back(c);
        before = c;
    }
    return out;
}

std::string CutOptionTexts(std::string_view s) {
    CutText text(s);
    // "< option" is looked for only once no "<option" is left; cutting never makes a new "<option".
    if (CutOptions(text, "<option"))
        CutOptions(text, "< option");
    return std::move(text).Take();
}

std::string CutTagBlocks(std::string_view s, std::string_view openTag, std::string_view closeTag) {
    CutText text(s);
    if (openTag.empty())
        return std::move(text).Take();
    for (std::size_t from = 0;;) {
        const std::size_t open = text.Find(openTag, from);
        if (open == npos)
            break;
        const std::size_t close = text.Find(closeTag, open + 1);
        if (close == npos) {
            text.Truncate(open);
            break;
        }
        text.Erase(open, close + closeTag.size());
        // The text in front was free of openTag; only a tag across the new seam can come before the cut.
        from = open >= openTag.size() ? open - openTag.size() + 1 : 0;
    }
    return std::move(text).Take();
}

std::string CutToLastFormOrTable(std::string_view s) {
    auto last = [&](std::string_view tag) {
        const auto at = s.rfind(tag);
        return at == npos || at == 0 ? npos : at;
    };
    const auto form = last("<form");
    const auto table = last("<table");
    std::size_t at = form == npos ? table : table == npos ? form : std::max(form, table);
    return at == npos ? std::string(s) : std::string(s.substr(at + 1));
}

std::string MakePageText(std::string_view bodyHtml) {
    constexpr std::size_t kKeptInFront = 200;
    const auto first = bodyHtml.find("name=");
    if (first != npos && first > kKeptInFront)
        bodyHtml.remove_prefix(first - kKeptInFront);
    return PrepareHTML(bodyHtml);
}

std::string CutLabel(std::string_view pageText, std::size_t labelStart, std::size_t fieldPos, bool first) {
    // Positions past the end of the text (a stale start, a field the text no longer holds) are clamped
    // first, so that a start beyond the text gives no label rather than an out-of-range cut.
    fieldPos = std::min(fieldPos, pageText.size() + 1);
    labelStart = std::min(labelStart, pageText.size() + 1);
    if (fieldPos == 0 || fieldPos <= labelStart)
        return {};
    // From the page start the field's own first character comes along, as the page code always took it.
    std::string text = labelStart == 0 ? std::string(pageText.substr(0, fieldPos))
                                       : std::string(pageText.substr(labelStart - 1, fieldPos - labelStart));
    if (first)
        text = CutToLastFormOrTable(text);
    text = CutOptionTexts(CollapseSpaces(text));
    static constexpr std::pair<std::string_view, std::string_view> kBlocks[] = {
        {"(", ")"},     {"<a", "/a>"},   {"<textarea", "/textarea>"},
        {"<font", ">"}, {"<label", ">"}, {"<script", "/script>"}};
    for (const auto& [open, close] : kBlocks)
        text = CutTagBlocks(text, open, close);
    for (const std::string_view tag : {"&nbsp;", "<br>", "<strong>", "</strong>", "</font>", "</label>"})
        text = RemoveAll(text, tag);
    return Reversed(CollapseSpaces(FirstTagText(Reversed(text))));
}

} // namespace ovra
