#pragma once
// What the tool band needs of the window's two event sinks: the browser sink, advised on the browser's events
// at once, and the page sink hung from it, advised on the page's fields while the toolbar is shown. The page
// events code makes them; until a maker is installed the band makes none.

#include "platform/host/IWebBrowser2.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ovra {

class ToolBandSink {
public:
    enum class Mode { BrowserEvents = 1, PageFields = 2 };

    virtual ~ToolBandSink() = default;
    // Advises the browser's events or the current page's fields; a failure leaves the sink unadvised.
    virtual void Connect(Mode mode) = 0;
    // Unadvises whatever is advised (nothing when nothing is), so the browser keeps no reference to the sink.
    virtual void Disconnect() = 0;
    [[nodiscard]] virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // -1 while not advised.
    [[nodiscard]] virtual int32_t Cookie() const = 0;
    // The browser sink's page sink; null for none.
    [[nodiscard]] virtual std::shared_ptr<ToolBandSink> PageSink() const = 0;
    virtual void SetPageSink(std::shared_ptr<ToolBandSink> sink) = 0;
};

// Makes an unconnected sink (Cookie -1, disabled) for the browser.
using ToolBandSinkMaker = std::function<std::shared_ptr<ToolBandSink>(IWebBrowser2* browser)>;
ToolBandSinkMaker SetToolBandSinkMaker(ToolBandSinkMaker maker);
// A new sink from the installed maker; null without one.
[[nodiscard]] std::shared_ptr<ToolBandSink> MakeToolBandSink(IWebBrowser2* browser);

} // namespace ovra
