#include "browser/toolbar/ToolBandSink.h"

#include <mutex>

namespace ovra {
namespace {

// Function-local, so a maker installed by another file's static initialiser is never overwritten by this
// file's own initialisation running later.
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

ToolBandSinkMaker& Maker() {
    static ToolBandSinkMaker maker;
    return maker;
}

} // namespace

ToolBandSinkMaker SetToolBandSinkMaker(ToolBandSinkMaker maker) {
    std::lock_guard lock(Mutex());
    std::swap(Maker(), maker);
    return maker;
}

std::shared_ptr<ToolBandSink> MakeToolBandSink(IWebBrowser2* browser) {
    ToolBandSinkMaker maker;
    {
        std::lock_guard lock(Mutex());
        maker = Maker();
    }
    return maker ? maker(browser) : nullptr;
}

} // namespace ovra
