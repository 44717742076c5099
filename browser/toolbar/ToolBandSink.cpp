#include "browser/toolbar/ToolBandSink.h"

#include <mutex>

namespace ovra {
namespace {

std::mutex g_mutex;
ToolBandSinkMaker g_maker;

} // namespace

ToolBandSinkMaker SetToolBandSinkMaker(ToolBandSinkMaker maker) {
    std::lock_guard lock(g_mutex);
    std::swap(g_maker, maker);
    return maker;
}

std::shared_ptr<ToolBandSink> MakeToolBandSink(IWebBrowser2* browser) {
    ToolBandSinkMaker maker;
    {
        std::lock_guard lock(g_mutex);
        maker = g_maker;
    }
    return maker ? maker(browser) : nullptr;
}

} // namespace ovra
