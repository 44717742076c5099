/*
 * Keeps the fill function in one atomic pointer, so threads may set and read it.
 */
#include "platform/host/PageFillHook.h"

#include <atomic>

namespace ovra {

namespace {
std::atomic<PageFillFunc> g_fill{nullptr};
}

void SetPageFillHook(PageFillFunc fill) {
    g_fill = fill;
}

PageFillFunc PageFillHook() {
    return g_fill;
}

} // namespace ovra
