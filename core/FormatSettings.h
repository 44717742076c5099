#pragma once
// The process's number and date formats: fixed, whatever the user's regional settings, so that every date the
// system writes or reads (the dates of a profile file) has one form.

#include <string_view>

namespace ovra {

struct FormatSettings {
    char decimalSeparator;
    char dateSeparator;
    std::string_view shortDateFormat;
};

inline constexpr FormatSettings kFormatSettings{'.', '/', "dd/mm/yyyy"};

} // namespace ovra
