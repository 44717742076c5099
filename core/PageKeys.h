#pragma once
// Page addresses and the keys of the quick-form files: the site of an address, the normalised page
// address, the first text run of markup, and the two list and string look-ups the bars use. They work on
// text only; the routines that read page elements are in core/pagekeys/FormKeys.h.
//
// Positions are 1-based. Trimming removes every leading and trailing character of code 32 or lower.

#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// The site key of an address: its host (without user information, port, and the web-server prefix "www."
// when that is the host's first label); "_" for an address of the file: scheme; empty for an empty or
// blank address. Only the host counts, so no path, query or user information can name another site.
[[nodiscard]] std::string GetSiteName(std::string_view address);

// The page address the form keys are built from: scheme, host (without user information; "www." removed
// as its first label), port and path; a last path segment starting with "index." cut together with the
// "/" before it, query and fragment cut, one trailing "/" dropped. Raises an error whose message is
// "\rTrimURL\r" and the cause should anything inside fail.
[[nodiscard]] std::string TrimURL(std::string_view address);

// The first run of text that ends at a ">" and holds more than two characters outside the word
// delimiters, with the tags (">" ... "<" stretches) before it removed; applied to a form's outer HTML it
// gives the inside of the opening tag.
[[nodiscard]] std::string FirstTagText(std::string_view text);

// The index of the first line that holds `text`, comparing upper-cased when `ignoreCase`; -1 when none
// does, when `text` is empty or when there is no list.
[[nodiscard]] int IndexOfSubstr(const std::vector<std::string>* list, std::string_view text, bool ignoreCase);

// The position of the last occurrence of the one-character `sub` in `text`, 0 when there is none.
[[nodiscard]] int LastPos(std::string_view sub, std::string_view text);

// The action of a form read from its markup when the action attribute is hidden by a field named
// "action": the value after "action=" in the opening tag text, quoted or up to a blank; empty when the
// markup has none. The letter case of the markup stays.
[[nodiscard]] std::string ActionFromTagText(std::string_view tagText);

// The origin of an address as a browser reads it: scheme, "://", host and port (letters in lower case), so
// that two addresses name one origin only when all three agree; empty for an address without a host of its
// own other than a local file ("file://" for every local file).
[[nodiscard]] std::string AddressOrigin(std::string_view address);

} // namespace ovra
