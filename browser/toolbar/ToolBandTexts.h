#pragma once
// The toolbar's texts: the translations of section "ToolBandForm" of the current language file, shared by
// every toolbar of the process and replaced by any of them (at set-up and when the language changes).

#include <string>
#include <string_view>

namespace ovra {

// Loads the section again from the current language file.
void LoadToolBandTexts();
// The translation of an English text of the toolbar (the text itself when there is none).
[[nodiscard]] std::string ToolbarText(std::string_view english);

} // namespace ovra
