#pragma once
// What the data pages show: the text of every text, list and memo field, the code and number of every phone
// field, and the date of every date picker, by profile key. The logic reads and changes this model; the form
// mirrors it in its controls. A memo's lines are joined by CR LF, as the profile file keeps them.

#include "core/FormatSettings.h"

#include <map>
#include <string>
#include <string_view>

namespace ovra {

class PageValues {
public:
    // Empty for a key that was never set.
    [[nodiscard]] const std::string& Text(std::string_view key) const;
    [[nodiscard]] const std::string& Code(std::string_view key) const;
    [[nodiscard]] CalendarDate Date(std::string_view key) const;

    void SetText(std::string_view key, std::string_view text);
    void SetCode(std::string_view key, std::string_view code);
    void SetDate(std::string_view key, CalendarDate date);

private:
    std::map<std::string, std::string, std::less<>> m_texts;
    std::map<std::string, std::string, std::less<>> m_codes;
    std::map<std::string, CalendarDate, std::less<>> m_dates;
};

} // namespace ovra
