/*
 * Keeps the process-wide hint-window factory behind a mutex and builds windows from it. Without a
 * factory it falls back to a window that only measures text.
 */
#include "platform/ui/HintWindow.h"

#include <mutex>

namespace ovra {
namespace {

// Without a display: the text's rectangle in the classic 8-point font, nothing shown.
class MeasuringHintWindow final : public HintWindow {
public:
    void SetColor(ColorValue) override {}
    // 6 pixels per character plus 6: a 10-character text gives {0, 0, 66, 18}.
    HintRect CalcHintRect(std::string_view text) override { return {0, 0, 6 + 6 * static_cast<int>(text.size()), 18}; }
    void ActivateHint(const HintRect&, std::string_view) override {}
    void ReleaseHandle() override {}
};

std::mutex g_factoryMutex;
HintWindowFactory g_factory;

} // namespace

std::unique_ptr<HintWindow> CreateHintWindow() {
    // Copied under the lock and called outside it, so a factory may itself call
    // SetHintWindowFactory without deadlocking on the mutex.
    HintWindowFactory factory;
    {
        std::lock_guard lock(g_factoryMutex);
        factory = g_factory;
    }
    return factory ? factory() : std::make_unique<MeasuringHintWindow>();
}

HintWindowFactory SetHintWindowFactory(HintWindowFactory factory) {
    std::lock_guard lock(g_factoryMutex);
    std::swap(g_factory, factory);
    return factory;
}

} // namespace ovra
