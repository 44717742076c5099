/*
 * Builds the summary page, the age and the two address lines from the PageValues model, reading
 * fields by their profile keys; a key never set reads as empty. Two helpers join parts, either as
 * CR LF lines or with separators written only after text already present.
 */
#include "editor/PageCompose.h"

#include <chrono>
#include <ctime>

namespace ovra {
namespace {

void AddLine(std::string& text, const std::string& line) {
    // No line end before the first line, so a block with one line ends without CR LF.
    if (!text.empty())
        text += "\r\n";
    text += line;
}

// Appends `part` after `separator`, the separator only when the text so far is not empty.
void Append(std::string& text, std::string_view separator, const std::string& part) {
    if (!text.empty())
        text += separator;
    text += part;
}

std::chrono::sys_days Days(CalendarDate date) {
    return std::chrono::year_month_day(std::chrono::year(date.year), std::chrono::month(date.month),
                                       std::chrono::day(date.day));
}

} // namespace

SummaryPage ComposeSummary(const PageValues& v) {
    SummaryPage page;
    // An empty middle name leaves two blanks: "Ann", "", "Lee" gives "Ann  Lee".
    page.fullName = v.Text("FirstName") + " " + v.Text("MiddleName") + " " + v.Text("LastName");
    page.job = v.Text("CompanyName");
    // The ", " goes in only when both company and title are present.
    if (!v.Text("CompanyName").empty() && !v.Text("JobTitle").empty())
        page.job += ", ";
    page.job += v.Text("JobTitle");
    const std::pair<const char*, const char*> phones[] = {{"ContactPhone", "Contact phone: "},
                                                          {"HomePhone", "Home phone: "},
                                                          {"JobPhone", "Job phone: "},
                                                          {"CellPhone", "Cell phone: "}};
    for (const auto& [key, label] : phones)
        if (!v.Text(key).empty())
            AddLine(page.contact, label + v.Code(key) + " " + v.Text(key));
    if (!v.Text("Email").empty())
        AddLine(page.contact, "Email: " + v.Text("Email"));
    if (!v.Text("ICQNo").empty())
        AddLine(page.contact, "ICQ: " + v.Text("ICQNo"));
    for (const char* key : {"AddressLine1", "AddressLine2"})
        if (!v.Text(key).empty())
            AddLine(page.address, v.Text(key));
    return page;
}

std::string ComposeAge(CalendarDate birthDate, CalendarDate today) {
    // Subtracting sys_days gives a whole-day count; 366 days gives 366 / 365.25 = 1.002, so "1",
    // while 365 days gives "0".
    const auto days = (Days(today) - Days(birthDate)).count();
    if (days < 0)
        return {};
    return std::to_string(static_cast<long long>(static_cast<double>(days) / 365.25));
}

std::string ComposeAddressLine1(const PageValues& v) {
    std::string line = v.Text("City");
    // The separator depends on the text so far, not on the part: "Riga", empty street, house "5"
    // gives "Riga,  5".
    Append(line, ", ", v.Text("Street"));
    Append(line, " ", v.Text("House"));
    Append(line, ", ", v.Text("Flat"));
    return line;
}

std::string ComposeAddressLine2(const PageValues& v) {
    std::string line = v.Text("Country");
    Append(line, ", ", v.Text("CountyStateRegion"));
    Append(line, ", ", v.Text("PostCode"));
    return line;
}

CalendarDate SystemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

} // namespace ovra
