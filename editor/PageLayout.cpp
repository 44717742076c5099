/*
 * Holds the fixed table of data pages and drop-down lists. TabOrder names each page's keys, and
 * DataPages turns it once into DataPage records, taking each field's kind from the profile
 * format's section definitions and throwing when a page names a key its section lacks. Lookups
 * scan that table without case. The built-in list entries come from generated text split by
 * ListFileLines and are cached on first use.
 */
#include "editor/PageLayout.h"

#include "platform/text/AnsiText.h"

#include <array>
#include <map>
#include <stdexcept>

namespace ovra {

// Generated from the English list files at build time.
std::string_view BuiltInListText(std::string_view list);

namespace {

// Fields in tab order; the kind comes from the file format.
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& TabOrder() {
    // Built on first call; the outer order is page order and each inner list is that page's tab
    // order.
    static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> order = {
        {"Personal",
         {"Title", "FirstName", "MiddleName", "LastName", "Sex", "BirthPlace", "BirthDate", "Age", "DriverLicence",
          "SocialSecurityNo", "Language"}},
        {"Contact",
         {"ContactPhone", "HomePhone", "JobPhone", "CellPhone", "Fax", "Pager", "Email", "ICQNo", "YahooID", "MSNID",
          "AOLName"}},
        {"Address",
         {"Country", "CountyStateRegion", "City", "Street", "House", "Flat", "PostCode", "AddressLine1",
          "AddressLine2"}},
        {"Business",
         {"Industry", "CompanyName", "Department", "JobTitle", "Income", "BusinessStartDate", "CompanyRegistrationNo",
          "CompanyTaxID", "StockSymbol", "WebSite", "URLTitle"}},
        {"CreditCard",
         {"CardType", "CardNumber", "IssueNumber", "ValidationCode", "CardExpires", "ValidFrom", "IssuingBank",
          "CardUserName", "CardSecurityCode", "PINNumber", "CustomerServicePhone", "CreditLimit", "CardInterestRate"}},
        {"BankAccount",
         {"AccountType", "AccountNumber", "AccountOwner", "InterestRate", "BankName", "BankBranch", "SWIFT",
          "BankCorrAccount", "BankPINCode"}},
        {"Privacy", {"UserID", "Password", "PasswordQuestion", "PasswordAnswer"}},
        {"Custom", {"Comments"}},
    };
    return order;
}

// The key's section must be this page's section; a key found elsewhere, or not at all, is an error
// in the table.
ProfileFieldKind KindOf(std::string_view section, std::string_view key) {
    const ProfileSectionDef* def = FindProfileKeySection(key);
    if (def && def->section == section)
        for (const ProfileKeyDef& k : def->keys)
            if (k.key == key)
                return k.kind;
    // Thrown inside DataPages' static initialiser, so it escapes that call and the next call tries
    // the initialisation again.
    throw std::logic_error("the page " + std::string(section) + " has a field for " + std::string(key) +
                           ", which its section does not hold");
}

constexpr std::array<std::string_view, 9> kListNames = {
    "Title", "Sex", "BirthPlace", "Language", "Country", "Industry", "CardType", "AccountType", "PasswordQuestion"};

} // namespace

std::vector<std::string> ListFileLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Either CR or LF ends a line: "a\r\nb\n" gives "a" and "b", and "a\n\nb" gives "a", ""
        // and "b".
        const size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // A CR takes the LF right after it as part of the same line end; a lone CR or LF counts as
        // one.
        text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return lines;
}

const std::vector<DataPage>& DataPages() {
    static const std::vector<DataPage> pages = [] {
        std::vector<DataPage> result;
        for (const auto& [section, keys] : TabOrder()) {
            DataPage page{section, {}};
            for (std::string_view key : keys)
                page.fields.push_back({key, KindOf(section, key)});
            // The memo keeps Enter for its own lines.
            if (page.fields.back().kind != ProfileFieldKind::Memo)
                page.fields.back().lastOfPage = true;
            result.push_back(std::move(page));
        }
        return result;
    }();
    return pages;
}

const PageField* FindPageField(std::string_view key) {
    // Returns the first match; the pointer stays valid because the table is static and never
    // changed.
    for (const DataPage& page : DataPages())
        for (const PageField& field : page.fields)
            if (SameText(field.key, key))
                return &field;
    return nullptr;
}

const DataPage* FindDataPage(std::string_view section) {
    for (const DataPage& page : DataPages())
        if (SameText(page.section, section))
            return &page;
    return nullptr;
}

std::span<const std::string_view> ListNames() {
    return kListNames;
}

bool IsListName(std::string_view name) {
    // Exact comparison, unlike the case-blind page lookups.
    for (std::string_view list : kListNames)
        if (list == name)
            return true;
    return false;
}

const std::vector<std::string>& BuiltInList(std::string_view list) {
    static const std::map<std::string_view, std::vector<std::string>> lists = [] {
        std::map<std::string_view, std::vector<std::string>> result;
        // Only these names get built-in text; any other list name gets the static empty vector.
        for (std::string_view name : kListNames)
            result[name] = ListFileLines(BuiltInListText(name));
        return result;
    }();
    static const std::vector<std::string> none;
    const auto it = lists.find(list);
    return it == lists.end() ? none : it->second;
}

} // namespace ovra
