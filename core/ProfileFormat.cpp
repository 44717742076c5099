/*
 * Holds the profile file's layout as constant tables: each data section lists its keys in file
 * order, with the kind of editor field behind each key. The key lookup, the empty template and the
 * derived date parts all read these same tables. Key names are compared exactly, and a key's
 * section is the first one that lists it.
 */
#include "core/ProfileFormat.h"

#include <array>

namespace ovra {
namespace {

using K = ProfileFieldKind;

// Personal keys in file order; BirthDay, BirthMonth and BirthYear are Derived and are written from
// BirthDate through kBirthDateParts, never edited.
constexpr ProfileKeyDef kPersonal[] = {{"Title", K::List},
                                       {"FirstName", K::Text},
                                       {"MiddleName", K::Text},
                                       {"LastName", K::Text},
                                       {"Sex", K::List},
                                       {"Age", K::Text},
                                       {"BirthDate", K::Date},
                                       {"BirthDay", K::Derived},
                                       {"BirthMonth", K::Derived},
                                       {"BirthYear", K::Derived},
                                       {"BirthPlace", K::List},
                                       {"DriverLicence", K::Text},
                                       {"SocialSecurityNo", K::Text},
                                       {"Language", K::List}};
// The Phone keys hold a code and a number joined by kPhoneSeparator; the other contact keys are
// plain text.
constexpr ProfileKeyDef kContact[] = {{"ContactPhone", K::Phone}, {"HomePhone", K::Phone}, {"JobPhone", K::Phone},
                                      {"CellPhone", K::Phone},    {"Fax", K::Phone},       {"Email", K::Text},
                                      {"ICQNo", K::Text},         {"YahooID", K::Text},    {"MSNID", K::Text},
                                      {"AOLName", K::Text},       {"Pager", K::Text}};
constexpr ProfileKeyDef kAddress[] = {{"Country", K::List},     {"CountyStateRegion", K::Text},
                                      {"City", K::Text},        {"Street", K::Text},
                                      {"House", K::Text},       {"Flat", K::Text},
                                      {"PostCode", K::Text},    {"AddressLine1", K::Text},
                                      {"AddressLine2", K::Text}};
constexpr ProfileKeyDef kBusiness[] = {{"Industry", K::List},
                                       {"CompanyName", K::Text},
                                       {"Department", K::Text},
                                       {"JobTitle", K::Text},
                                       {"Income", K::Text},
                                       {"BusinessStartDate", K::Date},
                                       {"CompanyRegistrationNo", K::Text},
                                       {"CompanyTaxID", K::Text},
                                       {"StockSymbol", K::Text},
                                       {"WebSite", K::Text},
                                       {"URLTitle", K::Text}};
constexpr ProfileKeyDef kCreditCard[] = {
    {"CardType", K::List},           {"CardNumber", K::Text},  {"IssueNumber", K::Text},
    {"ValidationCode", K::Text},     {"CardExpires", K::Date}, {"CardExpiresMonth", K::Derived},
    {"CardExpiresYear", K::Derived}, {"ValidFrom", K::Date},   {"CardUserName", K::Text},
    {"CardSecurityCode", K::Text},   {"IssuingBank", K::Text}, {"CustomerServicePhone", K::Text},
    {"PINNumber", K::Text},          {"CreditLimit", K::Text}, {"CardInterestRate", K::Text}};
constexpr ProfileKeyDef kBankAccount[] = {
    {"AccountType", K::List},  {"AccountNumber", K::Text},   {"AccountOwner", K::Text},
    {"InterestRate", K::Text}, {"BankName", K::Text},        {"BankBranch", K::Text},
    {"SWIFT", K::Text},        {"BankCorrAccount", K::Text}, {"BankPINCode", K::Text}};
constexpr ProfileKeyDef kPrivacy[] = {
    {"UserID", K::Text}, {"Password", K::Text}, {"PasswordQuestion", K::List}, {"PasswordAnswer", K::Text}};
constexpr ProfileKeyDef kCustom[] = {{"Comments", K::Memo}};

// The derived keys with their FormatDate patterns, in the order they follow their date key in the
// file; CardExpires has no day part.
constexpr DerivedDateKey kBirthDateParts[] = {{"BirthDay", "dd"}, {"BirthMonth", "mm"}, {"BirthYear", "yyyy"}};
constexpr DerivedDateKey kCardExpiresParts[] = {{"CardExpiresMonth", "mm"}, {"CardExpiresYear", "yyyy"}};

// This array's order is the file's section order, and ProfileSections, the template and
// FindProfileKeySection all follow it.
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

} // namespace

std::span<const ProfileSectionDef> ProfileSections() {
    return kSections;
}

// Scans all 74 keys of the eight sections in turn and returns the section itself, so the caller
// learns where the key is stored; nullptr for an unknown key.
const ProfileSectionDef* FindProfileKeySection(std::string_view key) {
    for (const auto& section : kSections)
        for (const auto& def : section.keys)
            if (def.key == key)
                return &section;
    return nullptr;
}

// FullName and Address appear in no table, and "Address" is a section name but not a key, so
// FindProfileKeySection misses it; both are matched here by name.
bool IsProfileValueKey(std::string_view key) {
    return key == "FullName" || key == "Address" || FindProfileKeySection(key) != nullptr;
}

const std::string& DefaultProfileTemplate() {
    static const std::string text = [] {
        std::string t = "[" + std::string(kProfileHeaderSection) + "]";
        bool first = true;
        for (const auto& section : kSections) {
            // A blank line separates sections but none comes after the header:
            // "[OvraScribe]\r\n[Personal]\r\nTitle=..." and later "...Language=\r\n\r\n[Contact]".
            // Nothing follows the last "Comments=".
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

// Splits at the first separator only, so a later character 7 stays in the number; JoinPhone("",
// "555") splits back to an empty code and "555", the same result as a plain "555".
PhoneValue SplitPhone(std::string_view stored) {
    const size_t sep = stored.find(kPhoneSeparator);
    if (sep == std::string_view::npos)
        return {"", std::string(stored)};
    return {std::string(stored.substr(0, sep)), std::string(stored.substr(sep + 1))};
}

// Matched by exact name; every other key, the derived keys included, gets an empty span, which
// callers can loop over without a check.
std::span<const DerivedDateKey> DerivedDateKeys(std::string_view dateKey) {
    if (dateKey == "BirthDate")
        return kBirthDateParts;
    if (dateKey == "CardExpires")
        return kCardExpiresParts;
    return {};
}

} // namespace ovra
