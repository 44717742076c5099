#pragma once
// Filling the fields of one page from the current window's profile (ThreadProfile) and from the entries
// the user stored for the page's forms in the profile's forms file.
//
// Each field of a form first gets its stored entry (a value, or a link to a profile key), coloured with
// LinkedFieldColor; every other field is matched by its label against the rule list and filled in
// FilledFieldColor. A composite value (full name, phone with its code, birth date, card expiry) spreads
// over the following fields that have no label of their own. A field the user cannot see is never filled,
// by its label or from a stored entry.

#include "platform/dom/HtmlInterfaces.h"

#include <string_view>

namespace ovra {

enum class FillMode {
    Fill,  // stored entries first, then the labels
    Unlink // every stored entry of the page is switched off, then the fields are filled by their labels
};

// Fills one document. `formKey` empty: each form reads its own section of the forms file (page address,
// "|", form action); otherwise every form reads that section. Returns the number of fields filled from
// stored entries. Never raises: an error ends the page's fill with the count reached, and switch-offs made
// in that call are not written.
int FillPage(IHTMLDocument2* doc, FillMode mode, std::string_view formKey) noexcept;

} // namespace ovra
