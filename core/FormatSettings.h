#pragma once
// The process's number and date formats: fixed, whatever the user's regional settings, so that every date the
// system writes or reads (the dates of a profile file) has one form. Dates are written and read only through
// the routines below, so these settings are the one place that decides that form.

#include <string>
#include <string_view>

namespace ovra {

struct FormatSettings {
    char decimalSeparator;
    char dateSeparator;
    std::string_view shortDateFormat;
};

inline constexpr FormatSettings kFormatSettings{'.', '/', "dd/mm/yyyy"};

struct CalendarDate {
    int day = 0, month = 0, year = 0;
};

// A decimal number in the process's format (decimal separator ".", optional sign and exponent), read the
// same under every C and Qt locale: the C library's own conversions follow the user's locale once a Qt
// application has set it. False when the text is no such number as a whole.
[[nodiscard]] bool TryStrToFloat(std::string_view text, double& value);

// The date in a format pattern: "d" and "dd" the day, "m" and "mm" the month, without and with a leading zero;
// "yy" the year's last two digits, "yyyy" the year with four; "/" the date separator; any other character
// stands for itself.
[[nodiscard]] std::string FormatDate(std::string_view pattern, const CalendarDate& date);
// The date in the short date format.
[[nodiscard]] std::string DateToStr(const CalendarDate& date);
// Reads a date written in the short date format: day, month and year in its order, digits only, between date
// separators (leading zeros optional). False when the text is no such date or the day does not exist.
[[nodiscard]] bool TryStrToDate(std::string_view text, CalendarDate& date);

} // namespace ovra
