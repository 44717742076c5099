#pragma once
// Writes elements back as HTML, the way the page text of the form fill expects it: tag names in capitals,
// attribute names in lower case, "name=value" without blanks, values unquoted when they hold no blank,
// quote or angle bracket and in double quotes otherwise, "&nbsp;" for the no-break space, void tags as
// "<BR>", every other closing tag written out, and the live value, check, selection and colours in place
// of the markup's.

#include <string>

namespace ovra {

class Element;

// How attribute values are written: as above, or every one in double quotes, which readers of HTML that are
// less thorough than a browser take alike (rich text reads the "/>" of "href=https://a.example/>" as the end of
// an empty tag).
enum class AttributeQuotes { AsNeeded, Always };

[[nodiscard]] std::string SerializeOuter(const Element& element, AttributeQuotes quotes = AttributeQuotes::AsNeeded);
[[nodiscard]] std::string SerializeInner(const Element& element);

} // namespace ovra
