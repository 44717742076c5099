#include "core/ProfileFormat.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace ovra {
namespace {

using K = ProfileFieldKind;

constexpr ProfileKeyDef kPersonal[] = {
    {"Title", K::List},          {"FirstName", K::Text},   {"MiddleName", K::Text},    {"LastName", K::Text},
    {"Sex", K::List},            {"Age", K::Text},         {"BirthDate", K::Date},     {"BirthDay", K::Derived},
    {"BirthMonth", K::Derived},  {"BirthYear", K::Derived}, {"BirthPlace", K::List},   {"DriverLicence", K::Text},
    {"SocialSecurityNo", K::Text}, {"Language", K::List}};
constexpr ProfileKeyDef kContact[] = {
    {"ContactPhone", K::Phone}, {"HomePhone", K::Phone}, {"JobPhone", K::Phone}, {"CellPhone", K::Phone},
    {"Fax", K::Phone},          {"Email", K::Text},      {"ICQNo", K::Text},     {"YahooID", K::Text},
    {"MSNID", K::Text},         {"AOLName", K::Text},    {"Pager", K::Text}};
constexpr ProfileKeyDef kAddress[] = {
    {"Country", K::List}, {"CountyStateRegion", K::Text}, {"City", K::Text},         {"Street", K::Text},
    {"House", K::Text},   {"Flat", K::Text},              {"PostCode", K::Text},     {"AddressLine1", K::Text},
    {"AddressLine2", K::Text}};
constexpr ProfileKeyDef kBusiness[] = {
    {"Industry", K::List},      {"CompanyName", K::Text},           {"Department", K::Text},
    {"JobTitle", K::Text},      {"Income", K::Text},                {"BusinessStartDate", K::Date},
    {"CompanyRegistrationNo", K::Text}, {"CompanyTaxID", K::Text},  {"StockSymbol", K::Text},
    {"WebSite", K::Text},       {"URLTitle", K::Text}};
constexpr ProfileKeyDef kCreditCard[] = {
    {"CardType", K::List},         {"CardNumber", K::Text},       {"IssueNumber", K::Text},
    {"ValidationCode", K::Text},   {"CardExpires", K::Date},      {"CardExpiresMonth", K::Derived},
    {"CardExpiresYear", K::Derived}, {"ValidFrom", K::Date},      {"CardUserName", K::Text},
    {"CardSecurityCode", K::Text}, {"IssuingBank", K::Text},      {"CustomerServicePhone", K::Text},
    {"PINNumber", K::Text},        {"CreditLimit", K::Text},      {"CardInterestRate", K::Text}};
constexpr ProfileKeyDef kBankAccount[] = {
    {"AccountType", K::List}, {"AccountNumber", K::Text}, {"AccountOwner", K::Text},
    {"InterestRate", K::Text}, {"BankName", K::Text},     {"BankBranch", K::Text},
    {"SWIFT", K::Text},       {"BankCorrAccount", K::Text}, {"BankPINCode", K::Text}};
constexpr ProfileKeyDef kPrivacy[] = {
    {"UserID", K::Text}, {"Password", K::Text}, {"PasswordQuestion", K::List}, {"PasswordAnswer", K::Text}};
constexpr ProfileKeyDef kCustom[] = {{"Comments", K::Memo}};

constexpr std::array<ProfileSectionDef, 8> kSections = {{
    {"Personal", kPersonal},
    {"Contact", kContact},
    {"Address", kAddress},
    {"Business", kBusiness},
    {"CreditCard", kCreditCard},
    {"BankAccount", kBankAccount},
    {"Privacy", kPrivacy},
    {"Custom", kCustom},
}};

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

bool ParseDigits(std::string_view text, int& out) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
}

} // namespace

std::span<const ProfileSectionDef> ProfileSections() { return kSections; }

const ProfileSectionDef* FindProfileKeySection(std::string_view key) {
    for (const auto& section : kSections)
        for (const auto& def : section.keys)
            if (def.key == key)
                return &section;
    return nullptr;
}

bool IsProfileValueKey(std::string_view key) {
    return key == "FullName" || key == "Address" || FindProfileKeySection(key) != nullptr;
}

const std::string& DefaultProfileTemplate() {
    static const std::string text = [] {
        std::string t = "[" + std::string(kProfileHeaderSection) + "]";
        bool first = true;
        for (const auto& section : kSections) {
            if (!first)
                t += "\r\n";
            first = false;
            t += "\r\n[" + std::string(section.section) + "]";
            for (const auto& def : section.keys)
                t += "\r\n" + std::string(def.key) + "=";
        }
        return t;
    }();
    return text;
}

std::string JoinPhone(std::string_view code, std::string_view number) {
    std::string out(code);
    out += kPhoneSeparator;
    out += number;
    return out;
}

PhoneValue SplitPhone(std::string_view stored) {
    const size_t sep = stored.find(kPhoneSeparator);
    if (sep == std::string_view::npos)
        return {"", std::string(stored)};
    return {std::string(stored.substr(0, sep)), std::string(stored.substr(sep + 1))};
}

std::string FormatProfileDate(const ProfileDate& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.day, date.month, date.year);
    return buf;
}

bool ParseProfileDate(std::string_view text, ProfileDate& date) {
    const size_t a = text.find('/');
    const size_t b = a == std::string_view::npos ? a : text.find('/', a + 1);
    if (b == std::string_view::npos)
        return false;
    ProfileDate d;
    if (!ParseDigits(text.substr(0, a), d.day) || !ParseDigits(text.substr(a + 1, b - a - 1), d.month) ||
        !ParseDigits(text.substr(b + 1), d.year))
        return false;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.year < 1 || d.year > 9999)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.day > kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0))
        return false;
    date = d;
    return true;
}

std::string DatePartDay(const ProfileDate& date) { return TwoDigits(date.day); }
std::string DatePartMonth(const ProfileDate& date) { return TwoDigits(date.month); }
std::string DatePartYear(const ProfileDate& date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", date.year);
    return buf;
}

} // namespace ovra
