#pragma once
// State the page code shares between filling and recording: the two field-highlight colours (process-wide,
// loaded from the settings) and the name and value a field had when it took the focus (per browser
// window, so that one window's focus never meets another window's page).

#include <string>

namespace ovra {

// "#" and six hexadecimal digits, or empty before they are loaded.
[[nodiscard]] std::string FilledFieldColor();
[[nodiscard]] std::string LinkedFieldColor();
void SetFieldColors(std::string filled, std::string linked);
// Reads "Filled Field" and "Linked Field" of the Color settings.
void LoadFieldColors();

// The current window's focus record: the field's name attribute as the page gives it, and its value text.
struct FocusRecord {
    std::string name;
    std::string value;
};
[[nodiscard]] FocusRecord& CurrentFocus();

// While an automatic fill of the current window is under way (the page has just loaded, nobody asked), the
// page's frames are filled only when they show the same origin as the page itself: a frame of another site
// must not receive the profile's values unasked.
class AutomaticFillScope {
public:
    AutomaticFillScope();
    ~AutomaticFillScope();
    AutomaticFillScope(const AutomaticFillScope&) = delete;
    AutomaticFillScope& operator=(const AutomaticFillScope&) = delete;

private:
    bool m_previous;
};
[[nodiscard]] bool AutomaticFillUnderWay();

} // namespace ovra
