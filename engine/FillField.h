#pragma once
// Putting one value into one page field and marking it with a background colour.

#include "platform/dom/HtmlInterfaces.h"

#include <string>
#include <string_view>

namespace ovra {

// Sets `element` to `value` (when empty: the current window profile's whole value of `key`) and colours it
// with `color` ("#RRGGBB"; empty removes the background) and a contrasting text colour. A checkbox is
// ticked for a non-zero number or "true"; a radio group (found through `form`, which may be any interface of
// the form element) ticks its first member whose value holds `value`; a selection list chooses its first
// option whose text holds the value, else a day or month by number for the keys "BirthDay", "BirthMonth"
// and "CardExpiresMonth", and counts as set either way; any other field takes the text. False when key and
// value are both empty, when nothing could be set, or on any error of the page (what was set stays set).
[[nodiscard]] bool FillField(IUnknown* form, IHTMLElement* element, std::string_view key, std::string value,
                             std::string_view color) noexcept;

} // namespace ovra
