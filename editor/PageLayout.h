#pragma once
// The data pages of the main window: one page per data section of the profile file, its fields in tab order,
// and the drop-down lists with their built-in entries. The form builds its pages from this table, and load,
// save and clear walk the same table, so a field and its key can never drift apart.

#include "core/ProfileFormat.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

struct PageField {
    std::string_view key;
    ProfileFieldKind kind; // never Derived: derived keys have no field
    // The page's last field: Enter in it moves on to the next page.
    bool lastOfPage = false;
};

struct DataPage {
    std::string_view section; // the page is "ts" + section
    std::vector<PageField> fields;
};

// The eight data pages in page order (the summary page before them holds no stored data).
[[nodiscard]] const std::vector<DataPage>& DataPages();
// The page field of a key, matched without case; null when no page has a field for it.
[[nodiscard]] const PageField* FindPageField(std::string_view key);
// The data page of a section, matched without case; null for any other section (the summary included).
[[nodiscard]] const DataPage* FindDataPage(std::string_view section);

// The drop-down lists, each named after the key of its field: "Title" edits Title, and so on.
[[nodiscard]] std::span<const std::string_view> ListNames();
// True for exactly one of those names (case counts).
[[nodiscard]] bool IsListName(std::string_view name);
// The entries a list shows until a list file replaces them.
[[nodiscard]] const std::vector<std::string>& BuiltInList(std::string_view list);
// The entries of a list file: one per line (CR LF or LF), in order; a last line end adds no entry.
[[nodiscard]] std::vector<std::string> ListFileLines(std::string_view text);

} // namespace ovra
