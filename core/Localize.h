#pragma once
// Localisation: the user-interface texts are designed in English and replaced at run time from the language
// files in LangDir. "LangList.ini" names each language's files; localisation is on for the whole process only
// when that file existed at start (LangAvailable). Nothing is cached: a language change shows at the next call.

#include "platform/ui/LocalizableForm.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// Lines "English text=translation", as LoadLangSection fills them.
using LangLines = std::vector<std::string>;

// Common\Lang, "English" when that is empty.
[[nodiscard]] std::string GetLangName();

// LangDir + the current language's form-text file named by "LangList.ini" (default "_English.ini"); empty
// when "LangList.ini" does not exist.
[[nodiscard]] std::string GetLangFile();

// Replaces the form's string properties from its section of the language file (named after the form, or
// after the part of its name before the first "_" for a second instance); see the language files for the
// key forms. A designed property that is empty is never localised. Throws std::invalid_argument for a tree
// key whose index is no decimal number and std::out_of_range for one that names no node, after the lines
// before it have been applied; a file that cannot be read throws its file error.
void LocalizeForm(LocalizableForm& form);

// Replaces `list` with the lines of `section` of the language file; creates the list when absent (the caller
// owns it). Without localisation or with an empty section name nothing happens; a missing file or section
// leaves the list as it was.
void LoadLangSection(std::string_view section, std::unique_ptr<LangLines>& list);

// The translation of `text` from the first line of `list` whose name equals it without case and whose value is
// not empty; otherwise the text itself (also without localisation or without a list).
[[nodiscard]] std::string TranslateText(std::string_view text, const LangLines* list);

} // namespace ovra
