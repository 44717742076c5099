#pragma once
// What the main window composes from the pages on request: the summary page, the age and the two address
// lines.

#include "core/FormatSettings.h"
#include "editor/PageValues.h"

#include <string>

namespace ovra {

struct SummaryPage {
    std::string fullName;
    std::string job;
    std::string contact; // lines joined by CR LF
    std::string address; // lines joined by CR LF
};

// Full name "first middle last" (both blanks always), job "company, title", the phones with a number, e-mail
// and ICQ as labelled lines, and the address lines that are not empty.
[[nodiscard]] SummaryPage ComposeSummary(const PageValues& values);

// Whole years from the birth date to today: days between them divided by 365.25, the fraction cut off;
// empty when the birth date lies after today.
[[nodiscard]] std::string ComposeAge(CalendarDate birthDate, CalendarDate today);

// Address line 1: city, ", " street, " " house, ", " flat; line 2: country, ", " region, ", " post code. Each
// separator is written when the text built so far is not empty, whatever follows it.
[[nodiscard]] std::string ComposeAddressLine1(const PageValues& values);
[[nodiscard]] std::string ComposeAddressLine2(const PageValues& values);

// Today's date from the system clock, in local time.
[[nodiscard]] CalendarDate SystemToday();

} // namespace ovra
