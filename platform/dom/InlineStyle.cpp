/*
 * Keeps an element's style attribute as an ordered list of name and value pairs. Parse splits the
 * text into those pairs, Get and Set find a property by exact name, and ToText joins the pairs
 * back into text. Parse lower-cases names but Set stores the property as given, so callers must
 * pass lower-case names for a lookup to match.
 */
#include "platform/dom/InlineStyle.h"

#include "platform/dom/PageError.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {

InlineStyle InlineStyle::Parse(std::string_view text) {
    InlineStyle style;
    while (!text.empty()) {
        const auto end = text.find(';');
        const std::string_view declaration = text.substr(0, end);
        // The last declaration has no ';', so npos empties the rest and ends the loop; "a: b;;"
        // leaves an empty piece, which is skipped for lacking a colon.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string name = AnsiLowerCase(Trim(declaration.substr(0, colon)));
        // Only the first colon splits, so "x: a:b" keeps "a:b" as the value.
        std::string value = Trim(declaration.substr(colon + 1));
        if (name.empty() || value.empty())
            continue;
        // Duplicates are kept in their order and Get returns the first one, so "color: red; color:
        // blue" reads as "red".
        style.m_declarations.emplace_back(std::move(name), std::move(value));
    }
    return style;
}

std::string InlineStyle::Get(std::string_view property) const {
    const auto it =
        std::find_if(m_declarations.begin(), m_declarations.end(), [&](const auto& d) { return d.first == property; });
    return it == m_declarations.end() ? std::string{} : it->second;
}

void InlineStyle::Set(std::string_view property, std::string_view value) {
    if (value.find_first_of(";\"'<>{}\r\n") != std::string_view::npos)
        throw PageError("invalid value '" + std::string(value) + "' for style property '" + std::string(property) +
                        "'");
    // Unlike Parse, Set lower-cases the value, so Set("color", "#FFAA00") stores "#ffaa00".
    const std::string trimmed = AnsiLowerCase(Trim(value));
    const auto it =
        std::find_if(m_declarations.begin(), m_declarations.end(), [&](const auto& d) { return d.first == property; });
    // A blank value removes only the first matching declaration.
    if (trimmed.empty()) {
        if (it != m_declarations.end())
            m_declarations.erase(it);
    } else if (it != m_declarations.end()) {
        it->second = trimmed;
    } else {
        m_declarations.emplace_back(std::string(property), trimmed);
    }
}

std::string InlineStyle::ToText() const {
    std::string text;
    for (const auto& [name, value] : m_declarations) {
        if (!text.empty())
            text += "; ";
        text += name + ": " + value;
    }
    return text;
}

} // namespace ovra
