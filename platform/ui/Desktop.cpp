/*
 * Holds the process-wide Desktop behind a mutex and answers colour and density queries from it, or
 * from the classic table and 96 pixels per inch when none is installed. Each query copies the
 * shared_ptr under the lock and calls it after the lock is released, so a desktop replaced
 * meanwhile stays alive until that call returns.
 */
#include "platform/ui/Desktop.h"

#include <array>
#include <mutex>

namespace ovra {
namespace {

std::mutex g_desktopMutex;
std::shared_ptr<Desktop> g_desktop;

std::shared_ptr<Desktop> CurrentDesktop() {
    std::lock_guard lock(g_desktopMutex);
    return g_desktop;
}

// The "Windows Standard" scheme, indexes 0 to 30.
constexpr std::array<ColorValue, 31> kClassic = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(236, 233, 216),
};

} // namespace

ColorValue ClassicSysColor(int index) {
    // Any index outside 0..30, negative ones included, answers 0, which RGB packs as black.
    return index >= 0 && index < static_cast<int>(kClassic.size()) ? kClassic[static_cast<size_t>(index)] : 0;
}

ColorValue GetSysColor(int index) {
    const auto desktop = CurrentDesktop();
    return desktop ? desktop->SystemColor(index) : ClassicSysColor(index);
}

int ScreenPixelsPerInchX() {
    const auto desktop = CurrentDesktop();
    return desktop ? desktop->LogicalDpiX() : 96;
}

std::shared_ptr<Desktop> SetDesktop(std::shared_ptr<Desktop> desktop) {
    std::lock_guard lock(g_desktopMutex);
    // The old desktop is handed back through the swapped argument and is destroyed only when the
    // caller drops it, outside the lock.
    std::swap(g_desktop, desktop);
    return desktop;
}

} // namespace ovra
