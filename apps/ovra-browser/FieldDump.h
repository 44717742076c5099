#pragma once
// The fields of a page and its frames, one line each, tab-separated:
//   frame path, form index, tag, type, name, value, ticked, background colour
// The frame path is "/" for the page and "/i" (then "/i/j"...) for its i-th frame; the form index is the
// position of the field's form among the document's forms, -1 outside a form; the name is the field's
// name attribute, or its id when it has none; ticked is "checked" or "unchecked" for a checkbox or radio button
// and empty for every other field. A tab, line break or
// backslash in a value is written as \t, \n, \r or \\. Text is UTF-8.

#include <string>
#include <vector>

namespace ovra {

class Window;

[[nodiscard]] std::vector<std::string> DumpFields(const Window& page);

} // namespace ovra
