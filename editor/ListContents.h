#pragma once
// The entries of the main window's drop-down lists and the languages each list can be shown in. The lists
// start with their built-in entries; "LangList.ini" in the language folder names, per list, a list file for
// each language, and the interface language's file replaces the built-in entries. The user may switch one
// list to another language for as long as the window lives; nothing of that choice is stored.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

class ListContents {
public:
    // Every list with its built-in entries and no languages.
    ListContents();

    // The lists for the interface language (GetLangName): for each list section of "LangList.ini", in file
    // order, the entries of the language's list file when that file exists, and the section's languages
    // (keys trimmed) with the interface language checked. Lists and languages stay as they are without
    // "LangList.ini"; a list whose file is missing keeps its entries.
    void LoadForInterfaceLanguage();

    // Shows a list in another of its languages: its file's entries replace the list's (when the file exists)
    // and the language becomes the checked one. Choosing the checked language changes nothing. False for a
    // list or language that is not offered.
    bool ChooseLanguage(std::string_view list, std::string_view language);

    [[nodiscard]] const std::vector<std::string>& Entries(std::string_view list) const;
    [[nodiscard]] const std::vector<std::string>& Languages(std::string_view list) const;
    // The checked language of a list, empty when none is.
    [[nodiscard]] const std::string& Checked(std::string_view list) const;

private:
    struct List {
        std::vector<std::string> entries;
        std::vector<std::string> languages;
        std::string checked;
    };
    const List* Find(std::string_view list) const;

    std::map<std::string, List, std::less<>> m_lists;
};

} // namespace ovra
