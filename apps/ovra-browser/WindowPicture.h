#pragma once
// Pictures of the browser window for the documentation, taken offscreen: with OVRA_SCREENSHOT set to a file
// name, the window is drawn into that file once it has shown its first page, and the program ends. With
// OVRA_SCREENSHOT_MENU set to a menu path ("View>Explorer Bar"), that menu and its parents are drawn open
// over the window; with OVRA_SCREENSHOT_CLICK set to the object name of a button or an action, or to a menu
// entry's path ("View>Explorer Bar>OvraScribe QuickForms"), that button is clicked (the action or entry
// triggered) and the pop-up it opens is drawn over the window.

#include <functional>

class QMainWindow;

namespace ovra {

// Arranges the picture when OVRA_SCREENSHOT is set; does nothing otherwise. The click and the picture wait
// for `pageShown`, since the browser engine loads and fills the page in the background.
void ScheduleWindowPicture(QMainWindow& window, std::function<bool()> pageShown);

} // namespace ovra
