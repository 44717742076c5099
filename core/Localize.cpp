/*
 * Applies the current language file to forms and to text lists. GetLangFile finds the file through
 * LangList.ini and the Common\Lang setting. LocalizeForm hands each key of the form's section to
 * ApplyLine, which sets a string property or a tree node's text. LoadLangSection keeps a section
 * as "name=value" lines that TranslateText searches. Every call rereads the files, and each entry
 * point does nothing without LangAvailable.
 */
#include "core/Localize.h"

#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TextRoutines.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/text/AnsiText.h"

#include <stdexcept>

namespace ovra {
namespace {

constexpr char kLangList[] = "LangList.ini";

// The decimal number of a tree key's index ("Items.3" gives 3); the platform's conversion error otherwise.
int TreeIndex(std::string_view property) {
    const size_t dot = property.find('.');
    const std::string_view digits = dot == std::string_view::npos ? property : property.substr(dot + 1);
    size_t at = 0;
    if (at < digits.size() && (digits[at] == '-' || digits[at] == '+'))
        ++at;
    const size_t first = at;
    long long value = 0;
    for (; at < digits.size() && digits[at] >= '0' && digits[at] <= '9'; ++at) {
        value = value * 10 + (digits[at] - '0');
        if (value > 0x7FFFFFFF)
            break;
    }
    if (at == first || at != digits.size())
        throw std::invalid_argument("'" + std::string(digits) + "' is not a valid integer value");
    return digits[0] == '-' ? -static_cast<int>(value) : static_cast<int>(value);
}

void ApplyLine(LocalizableForm& form, const std::string& section, const std::string& key, const std::string& value) {
    const size_t dot = key.find('.');
    if (dot == std::string::npos)
        return; // names no component
    const std::string component = key.substr(0, dot);
    const std::string property = DeleteLeft(key, static_cast<int>(component.size()) + 1);
    // A key whose component equals the section name, such as "MainForm.Caption" in section
    // "MainForm", addresses the form itself; an unknown component is skipped.
    LocalizableComponent* target = component == section ? &form : form.FindComponent(component);
    if (!target)
        return;
    // A string property is replaced only when it exists and is not empty; otherwise a tree view
    // takes a key holding "Item" as the text of the node at that index.
    if (const auto current = target->StringProperty(property); current && !current->empty()) {
        target->SetStringProperty(property, value);
    } else if (target->IsTreeView() && property.find("Item") != std::string::npos) {
        target->SetTreeNodeText(TreeIndex(property), value);
    }
}

} // namespace

std::string GetLangName() {
    const std::string name = RegReadString("Lang", "Common");
    return name.empty() ? "English" : name;
}

std::string GetLangFile() {
    const std::string list = InstalledFile(LangDir(), kLangList);
    if (!FileExists(list))
        return {};
    return InstalledFile(LangDir(), IniFile(list).ReadString("Lang", GetLangName(), "_English.ini"));
}

void LocalizeForm(LocalizableForm& form) {
    if (!LangAvailable())
        return;
    const std::string file = GetLangFile();
    if (file.empty() || !FileExists(file))
        return;
    const MemIniFile ini(file);
    std::string section = form.Name();
    if (!ini.SectionExists(section)) {
        // A name such as "Edit_2" falls back to section "Edit"; with no "_", or no such section
        // either, the form stays as designed.
        const size_t underscore = section.find('_');
        if (underscore == std::string::npos)
            return;
        section.resize(underscore); // a second instance uses the first one's section
        if (!ini.SectionExists(section))
            return;
    }
    for (const auto& [key, ignored] : ini.ReadSectionValues(section))
        ApplyLine(form, section, key, ini.ReadString(section, key, ""));
}

void LoadLangSection(std::string_view section, std::unique_ptr<LangLines>& list) {
    if (section.empty() || !LangAvailable())
        return;
    // The list is created before the file checks, so the caller gets an empty list even when no
    // file or section is found.
    if (!list)
        list = std::make_unique<LangLines>();
    const std::string file = GetLangFile();
    if (file.empty() || !FileExists(file))
        return;
    const MemIniFile ini(file);
    if (!ini.SectionExists(section))
        return;
    list->clear();
    for (const auto& [key, value] : ini.ReadSectionValues(section))
        list->push_back(key + "=" + value);
}

std::string TranslateText(std::string_view text, const LangLines* list) {
    if (!LangAvailable() || text.empty() || !list)
        return std::string(text);
    for (const std::string& line : *list) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || !SameText(std::string_view(line).substr(0, eq), text))
            continue;
        if (eq + 1 < line.size())
            return line.substr(eq + 1);
    }
    return std::string(text);
}

} // namespace ovra
