#pragma once
// Pictures of the browser window for the documentation, taken offscreen: with OVRA_SCREENSHOT set to a file
// name, the window is drawn into that file once it has shown its first page, and the program ends. With
// OVRA_SCREENSHOT_MENU set to a menu path ("View>Explorer Bar"), that menu and its parents are drawn open
// over the window; with OVRA_SCREENSHOT_CLICK set to the object name of a button or an action, that button is
// clicked (the action triggered) and the pop-up it opens is drawn over the window.

class QMainWindow;

namespace ovra {

// Arranges the picture when OVRA_SCREENSHOT is set; does nothing otherwise.
void ScheduleWindowPicture(QMainWindow& window);

} // namespace ovra
