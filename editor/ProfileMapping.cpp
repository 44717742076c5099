/*
 * Moves values between a profile's INI content and PageValues, walking PageLayout's table so each
 * page field maps to one key. Reading passes each stored value through DecryptString with the
 * password, then converts it by field kind. Writing first collects every value (phones joined,
 * dates with their derived keys) and checks their lengths, and only then writes the header and the
 * values, each through EncryptString. The plain text is wiped after reading only when a password
 * was given, and always after writing.
 */
#include "editor/ProfileMapping.h"

#include "core/ProfileFormat.h"
#include "core/RC6.h"
#include "core/SecureWipe.h"
#include "editor/PageLayout.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {
namespace {

using Kind = ProfileFieldKind;

// The search is limited to this page, so a key belonging to another page is passed over even when
// it sits in this section.
const PageField* FieldOnPage(const DataPage& page, std::string_view key) {
    for (const PageField& field : page.fields)
        if (SameText(field.key, key))
            return &field;
    return nullptr;
}

// The value is taken by copy so it can be rewritten, with the original kept for the message:
// "1-2-2020" is parsed as "1/2/2020".
CalendarDate ReadDate(std::string value, CalendarDate today) {
    if (value.empty())
        return today;
    const std::string shown = value;
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '.' || c == '-'; }, '/');
    CalendarDate date;
    if (!TryStrToDate(value, date))
        throw ProfileValueError("'" + shown + "' is not a valid date");
    return date;
}

// Every value a save writes, in order, before any of it is enciphered.
std::vector<std::tuple<std::string_view, std::string_view, std::string>> StoredValues(const PageValues& values) {
    std::vector<std::tuple<std::string_view, std::string_view, std::string>> out;
    // The values come in page order and then tab order, and a date's derived keys follow it
    // directly.
    for (const DataPage& page : DataPages()) {
        for (const PageField& field : page.fields) {
            switch (field.kind) {
            case Kind::Phone:
                out.emplace_back(page.section, field.key, JoinPhone(values.Code(field.key), values.Text(field.key)));
                break;
            case Kind::Date: {
                const CalendarDate date = values.Date(field.key);
                out.emplace_back(page.section, field.key, DateToStr(date));
                // Each derived key holds the same date formatted by its own pattern.
                for (const DerivedDateKey& part : DerivedDateKeys(field.key))
                    out.emplace_back(page.section, part.key, FormatDate(part.pattern, date));
                break;
            }
            default:
                out.emplace_back(page.section, field.key, values.Text(field.key));
            }
        }
    }
    return out;
}

} // namespace

std::string ChooseListEntry(const std::vector<std::string>& entries, std::string_view value) {
    // A prefix match without case: with entries "Mr" and "Mrs", the value "mr" selects "Mr", the
    // first; an empty value matches any entry, so it selects the first.
    for (const std::string& entry : entries)
        if (entry.size() >= value.size() && SameText(std::string_view(entry).substr(0, value.size()), value))
            return entry;
    return std::string(value);
}

void ClearPageValues(PageValues& values, const ListContents& lists, CalendarDate today) {
    for (const DataPage& page : DataPages()) {
        for (const PageField& field : page.fields) {
            switch (field.kind) {
            case Kind::List: {
                const auto& entries = lists.Entries(field.key);
                // A list with no entries gets empty text.
                values.SetText(field.key, entries.empty() ? std::string() : entries.front());
                break;
            }
            case Kind::Date:
                values.SetDate(field.key, today);
                break;
            case Kind::Phone:
                // A phone keeps its code and number apart, so both are cleared.
                values.SetCode(field.key, "");
                values.SetText(field.key, "");
                break;
            default:
                values.SetText(field.key, "");
            }
        }
    }
}

void ReadPageValues(const CustomIniFile& file, std::string_view password, const ListContents& lists, CalendarDate today,
                    PageValues& values) {
    for (const std::string& section : file.ReadSections()) {
        const DataPage* page = FindDataPage(section);
        // The header and any section without a page are skipped.
        if (!page)
            continue;
        for (const auto& [key, stored] : file.ReadSectionValues(section)) {
            const PageField* field = FieldOnPage(*page, key);
            if (!field)
                continue;
            std::string value = DecryptString(stored, password);
            switch (field->kind) {
            case Kind::Phone: {
                PhoneValue phone = SplitPhone(value);
                values.SetCode(field->key, phone.code);
                values.SetText(field->key, phone.number);
                break;
            }
            case Kind::List:
                values.SetText(field->key, ChooseListEntry(lists.Entries(field->key), value));
                break;
            case Kind::Date:
                // A bad date throws from here, leaving the fields set so far as they are.
                values.SetDate(field->key, ReadDate(value, today));
                break;
            default:
                values.SetText(field->key, value);
            }
            // Only a deciphered value is wiped; the model keeps its own string built by the
            // setter.
            if (!password.empty())
                SecureWipe(value);
        }
    }
}

void WritePageValues(CustomIniFile& file, const PageValues& values, std::string_view password) {
    auto stored = StoredValues(values);
    // All lengths are checked before the first write, so a value that is too long leaves the file
    // untouched; the limit applies only when there is a password.
    if (!password.empty())
        for (const auto& [section, key, value] : stored)
            if (value.size() > kMaxEncryptedTextLength)
                throw ProfileValueError("The value of " + std::string(key) + " is longer than " +
                                        std::to_string(kMaxEncryptedTextLength) +
                                        " characters and cannot be stored in a locked profile; the profile was "
                                        "not saved.");
    file.WriteString(kProfileHeaderSection, kProfileEncryptedKey, password.empty() ? "0" : "1");
    // The check value is the password passed through EncryptString under itself.
    file.WriteString(kProfileHeaderSection, kProfileCheckKey, EncryptString(password, password));
    for (auto& [section, key, value] : stored) {
        file.WriteString(section, key, EncryptString(value, password));
        // The tuple is bound by reference so the plain text in `stored` is wiped once it has been
        // written enciphered.
        SecureWipe(value);
    }
}

} // namespace ovra
