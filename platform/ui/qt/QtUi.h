#pragma once
// Installs Qt's message boxes and desktop for the logic's UI services, and converts owner windows.

#include "platform/ui/NativeWindow.h"

class QWidget;

namespace ovra {

// Called by a Qt program once its QApplication exists: message boxes become QMessageBox, system colours come
// from the application's palette and the density from the primary screen, drags run Qt's drag loop and hint
// windows are tool-tip windows.
void InstallQtUi();

[[nodiscard]] NativeWindow* AsNativeWindow(QWidget* widget);
[[nodiscard]] QWidget* AsWidget(NativeWindow* window);

} // namespace ovra
