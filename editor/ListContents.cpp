/*
 * Keeps each drop-down list's entries, offered languages and checked language in one map keyed by
 * list name. The constructor seeds the built-in entries. LoadForInterfaceLanguage then reads
 * "LangList.ini", whose sections name lists and whose keys name languages mapped to list files,
 * and ChooseLanguage later swaps one list's entries for another language's file. The getters fall
 * back to static empty values for unknown lists, so a caller always gets a reference that stays
 * valid.
 */
#include "editor/ListContents.h"

#include "core/Localize.h"
#include "core/StartupPaths.h"
#include "editor/PageLayout.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {
namespace {

std::string LangListFile() {
    return InstalledFile(LangDir(), "LangList.ini");
}

// The list file's lines, or false when the file does not exist.
bool ReadListFile(const std::string& fileName, std::vector<std::string>& entries) {
    const std::string path = InstalledFile(LangDir(), fileName);
    // An empty file name, as when the language has no key in the section, returns false and leaves
    // the entries untouched.
    if (fileName.empty() || !FileExists(path))
        return false;
    // The entries are replaced only here, after the file was found to exist.
    entries = ListFileLines(ReadFileBytes(path));
    return true;
}

} // namespace

ListContents::ListContents() {
    for (std::string_view name : ListNames())
        m_lists[std::string(name)].entries = BuiltInList(name);
}

void ListContents::LoadForInterfaceLanguage() {
    if (!FileExists(LangListFile()))
        return;
    const MemIniFile langList(LangListFile());
    const std::string lang = GetLangName();
    for (const std::string& section : langList.ReadSections()) {
        const auto it = m_lists.find(section); // exact: a list is named as its field's key
        if (it == m_lists.end())
            continue;
        List& list = it->second;
        // The result is ignored: a missing file keeps the entries already there, while the
        // languages below are rebuilt regardless.
        ReadListFile(langList.ReadString(section, lang, ""), list.entries);
        list.languages.clear();
        list.checked.clear();
        // Checked stays empty when the interface language is not among the section's keys.
        for (const std::string& key : langList.ReadSection(section)) {
            list.languages.push_back(Trim(key));
            if (list.languages.back() == lang)
                list.checked = lang;
        }
    }
}

bool ListContents::ChooseLanguage(std::string_view name, std::string_view language) {
    const auto it = m_lists.find(name);
    if (it == m_lists.end())
        return false;
    List& list = it->second;
    if (std::find(list.languages.begin(), list.languages.end(), language) == list.languages.end())
        return false;
    // Returning early skips rereading the file of the language already shown.
    if (list.checked == language)
        return true;
    // The language was checked against the offered ones above; without "LangList.ini" only the
    // checked language changes.
    if (FileExists(LangListFile()))
        ReadListFile(MemIniFile(LangListFile()).ReadString(name, language, ""), list.entries);
    list.checked = language;
    return true;
}

const ListContents::List* ListContents::Find(std::string_view list) const {
    const auto it = m_lists.find(list);
    return it == m_lists.end() ? nullptr : &it->second;
}

const std::vector<std::string>& ListContents::Entries(std::string_view list) const {
    // A static empty vector, so the returned reference outlives the call for an unknown list.
    static const std::vector<std::string> none;
    const List* found = Find(list);
    return found ? found->entries : none;
}

const std::vector<std::string>& ListContents::Languages(std::string_view list) const {
    static const std::vector<std::string> none;
    const List* found = Find(list);
    return found ? found->languages : none;
}

const std::string& ListContents::Checked(std::string_view list) const {
    static const std::string none;
    const List* found = Find(list);
    return found ? found->checked : none;
}

} // namespace ovra
