#pragma once
// Writes elements back as HTML, the way the page text of the form fill expects it: tag names in capitals,
// attribute names in lower case, "name=value" without blanks, values unquoted when they hold no blank,
// quote or angle bracket and in double quotes otherwise, "&nbsp;" for the no-break space, void tags as
// "<BR>", every other closing tag written out, and the live value, check, selection and colours in place
// of the markup's.

#include <string>

namespace ovra {

class Element;

[[nodiscard]] std::string SerializeOuter(const Element& element);
[[nodiscard]] std::string SerializeInner(const Element& element);

} // namespace ovra
