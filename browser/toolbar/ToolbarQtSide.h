#pragma once
// The toolbar's Qt side: its image lists from the library's bitmap strips, the Qt toolbar control and menus,
// and the forms its menu opens. Installed once when the library is loaded into a program with a
// QApplication; without one the toolbar runs scripted.

namespace ovra {

void InstallToolbarQtSide();

} // namespace ovra
