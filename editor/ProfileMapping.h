#pragma once
// Moving a profile between its file and the data pages: clearing the pages, reading a profile file into them
// (deciphering a locked one) and writing them into the file's content (enciphering under the password).

#include "core/FormatSettings.h"
#include "editor/ListContents.h"
#include "editor/PageValues.h"
#include "platform/ini/IniFile.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// A stored value that the pages cannot take or the file cannot hold; the message is the user's.
class ProfileValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The list entry a stored value selects: the first that begins with it, without case (an empty value selects
// the first entry); the value itself when none does.
[[nodiscard]] std::string ChooseListEntry(const std::vector<std::string>& entries, std::string_view value);

// Every field emptied, every list at its first entry, every date at `today`.
void ClearPageValues(PageValues& values, const ListContents& lists, CalendarDate today);

// Fills the pages from the file's data sections (names matched without case; the header, sections without a
// page and keys without a field are passed over). With a password every value is deciphered under it. A
// phone splits at its first character 7; a list value selects its entry (ChooseListEntry); a date is read
// day/month/year with "/", "." or "-" between, and an empty one is `today`. Throws ProfileValueError
// "'<value>' is not a valid date" for any other date; the fields read before it keep their values.
void ReadPageValues(const CustomIniFile& file, std::string_view password, const ListContents& lists, CalendarDate today,
                    PageValues& values);

// Writes the header (Encrypted, and Value: the password enciphered under itself) and every field of every
// page in page and tab order, each date with its derived keys, every value enciphered under the password
// when there is one. Existing keys keep their lines, other content of the file stays. Throws
// ProfileValueError naming the field, before anything is written, when a value is too long to be enciphered:
// no value is ever stored cut.
void WritePageValues(CustomIniFile& file, const PageValues& values, std::string_view password);

} // namespace ovra
