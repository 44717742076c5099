#pragma once
// Page text and field labels: the searchable text prepared once from a page body's HTML, and the label of
// a field cut out of it (the words in front of the field). Plain string work on Windows-1252 text.
// Positions are 1-based; 0 means "none". Each cut runs in one pass over its text, with the same result
// as cutting the first block and searching again from the start.

#include <cstddef>
#include <string>
#include <string_view>

namespace ovra {

// Lower case (ANSI) without carriage returns and line feeds.
[[nodiscard]] std::string PrepareHTML(std::string_view s);
// Tabs turned into blanks and runs of blanks reduced to one; the first character is copied unchanged.
[[nodiscard]] std::string CollapseSpaces(std::string_view s);
// Without the start tags and texts of selection-list options ("<option" ... up to the next "<"); their
// closing tags stay. "< option" counts only once no "<option" is left.
[[nodiscard]] std::string CutOptionTexts(std::string_view s);
// Without every block from openTag through the first closeTag after it; an unclosed openTag cuts the
// text before it.
[[nodiscard]] std::string CutTagBlocks(std::string_view s, std::string_view openTag, std::string_view closeTag);
// The text after the "<" of the last "<form" or "<table" that does not stand first; else s unchanged.
[[nodiscard]] std::string CutToLastFormOrTable(std::string_view s);

// The page text of a body's HTML: at most 200 characters kept in front of the first "name=" (as written),
// then PrepareHTML.
[[nodiscard]] std::string MakePageText(std::string_view bodyHtml);

// The label of a field whose name stands at `fieldPos`, cut from `labelStart` (0: from the page start,
// the field position included) up to the field: the page text with options, parenthesised text, links,
// text areas, font and label tags and scripts cut, then the text run nearest the field that holds more
// than two word characters (shorter runs joined to it). `first` also drops everything in front of the
// last form or table start. Not trimmed.
[[nodiscard]] std::string CutLabel(std::string_view pageText, std::size_t labelStart, std::size_t fieldPos, bool first);

} // namespace ovra
