/*
 * Parses and formats numbers and dates with the process's fixed format settings. Floats are read
 * with std::from_chars and its '.' separator. Dates are formatted by expanding pattern tokens, and
 * date text is split at the date separator in the field order the short date format gives. A
 * parsed date is checked against month lengths and leap years before it is stored.
 */
#include "core/FormatSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace ovra {
namespace {

std::string Padded(int value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

bool ParseDigits(std::string_view text, int& out) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
}

bool IsValidDate(const CalendarDate& d) {
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.year < 1 || d.year > 9999)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year but 1900 is not, so 29 February 1900 is rejected.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

} // namespace

bool TryStrToFloat(std::string_view text, double& value) {
    // One leading '+' is dropped because from_chars accepts none; a second '+' or an empty rest
    // fails.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return false;
    // std::from_chars reads "." whatever the locale, which is the process's separator.
    static_assert(kFormatSettings.decimalSeparator == '.');
    const char* end = text.data() + text.size();
    double parsed = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // Trailing characters make stop differ from end, so "1.5x" is rejected and `value` is left
    // untouched.
    if (error != std::errc() || stop != end)
        return false;
    value = parsed;
    return true;
}

std::string FormatDate(std::string_view pattern, const CalendarDate& date) {
    std::string out;
    while (!pattern.empty()) {
        const auto take = [&pattern](std::string_view token) {
            if (!pattern.starts_with(token))
                return false;
            pattern.remove_prefix(token.size());
            return true;
        };
        // Longer tokens are tried first, so "yyyy" is not read as two "yy" and "dd" wins over "d":
        // "dd/mm/yyyy" with day 5, month 3, year 7 gives "05", "03" and "0007" joined by the date
        // separator.
        if (take("yyyy"))
            out += Padded(date.year, 4);
        else if (take("yy"))
            out += Padded(date.year % 100, 2);
        else if (take("dd"))
            out += Padded(date.day, 2);
        else if (take("d"))
            out += std::to_string(date.day);
        else if (take("mm"))
            out += Padded(date.month, 2);
        else if (take("m"))
            out += std::to_string(date.month);
        else if (take("/"))
            out += kFormatSettings.dateSeparator;
        else {
            // Any other character is copied through unchanged.
            out += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return out;
}

std::string DateToStr(const CalendarDate& date) {
    return FormatDate(kFormatSettings.shortDateFormat, date);
}

bool TryStrToDate(std::string_view text, CalendarDate& date) {
    // The order of day, month and year is the order of their first letters in the short date format.
    const std::string_view format = kFormatSettings.shortDateFormat;
    // A letter missing from the format gives npos, so its field sorts last.
    std::array<std::pair<std::size_t, int CalendarDate::*>, 3> order{{
        {format.find('d'), &CalendarDate::day},
        {format.find('m'), &CalendarDate::month},
        {format.find('y'), &CalendarDate::year},
    }};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    CalendarDate d;
    std::size_t start = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each field but the last ends at the next separator, and the last takes the rest. With
        // order day, month, year and separator '/', "31/4/7" parses but fails IsValidDate, since
        // April has 30 days.
        const std::size_t end = i + 1 < order.size() ? text.find(kFormatSettings.dateSeparator, start) : text.size();
        if (end == std::string_view::npos || !ParseDigits(text.substr(start, end - start), d.*order[i].second))
            return false;
        start = end + 1;
    }
    if (!IsValidDate(d))
        return false;
    // The caller's date is written only on success, so a failed parse leaves it as it was.
    date = d;
    return true;
}

} // namespace ovra
