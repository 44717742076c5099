#pragma once
// An element's inline style: the declarations of its "style" attribute, of which the add-on reads and
// writes the background and text colours.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovra {

class InlineStyle {
public:
    // Parses "a: b; c: d"; property names are taken in lower case, malformed declarations are dropped.
    static InlineStyle Parse(std::string_view text);

    // The value of a property (lower-case name), empty when not set.
    [[nodiscard]] std::string Get(std::string_view property) const;
    // Sets a property; an empty value removes it. Throws PageError for a value that could break out of
    // the declaration (";", quotes, angle brackets, line breaks).
    void Set(std::string_view property, std::string_view value);
    // The declarations as the "style" attribute writes them; empty when there is none.
    [[nodiscard]] std::string ToText() const;
    [[nodiscard]] bool Empty() const { return m_declarations.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> m_declarations;
};

} // namespace ovra
