#pragma once
// The fields of a corpus page walked as the page fill walks them: names found forward from the last one, each
// label cut from the previous field's position.

#include "engine/FieldPositions.h"
#include "engine/PageText.h"
#include "platform/text/AnsiText.h"
#include "tests/fixtures/CorpusPages.h"

#include <regex>
#include <string>
#include <vector>

namespace ovra::test {

// One field of the walk: its lower-cased name as the markup writes it and where its label runs.
struct FieldStep {
    const std::string& text; // the page text
    const std::string& name;
    std::size_t from;     // where the name was searched from
    std::size_t start;    // where the label is cut from
    std::size_t position; // where the name stands, 0 when not found
    bool first;
};

// Calls visit(FieldStep) for every name attribute of the page's markup, in order.
template <typename Visit> void WalkFields(const std::string& html, Visit visit) {
    static const std::regex nameAttribute(R"(\bname\s*=\s*["']?([^"'\s>]*))", std::regex::icase);
    const std::string text = MakePageText(html);
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), nameAttribute); it != std::sregex_iterator(); ++it)
        names.push_back(AnsiLowerCase((*it)[1].str()));
    const FieldPositionIndex index(text, names);
    std::size_t from = 1;
    std::size_t start = 1;
    bool first = true;
    for (const std::string& name : names) {
        const std::size_t position = index.Find(name, from);
        visit(FieldStep{text, name, from, start, position, first});
        first = false;
        start = position;
        from = position == 0 ? 1 : position;
    }
}

} // namespace ovra::test
