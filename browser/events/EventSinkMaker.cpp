// The tool band's two sinks are TEventSink objects: the add-on's library installs their maker at load.

#include "browser/events/TEventSink.h"
#include "browser/toolbar/ToolBandSink.h"

namespace ovra {
namespace {

// Adapts a TEventSink to the toolbar's ToolBandSink interface, forwarding each call to the COM
// sink it holds a reference to.
class EventSinkHandle final : public ToolBandSink {
public:
    explicit EventSinkHandle(ComPtr<TEventSink> sink) : m_sink(std::move(sink)) {}
    ~EventSinkHandle() override = default;

    // Mode::BrowserEvents connects browser events; any other mode connects page events.
    void Connect(Mode mode) override {
        (void)m_sink->Connect(mode == Mode::BrowserEvents ? TEventSink::SinkMode::Browser : TEventSink::SinkMode::Page);
    }
    void Disconnect() override { (void)m_sink->Disconnect(); }
    bool Enabled() const override { return m_sink->Enabled(); }
    void SetEnabled(bool enabled) override { m_sink->SetEnabled(enabled); }
    int32_t Cookie() const override { return m_sink->Cookie(); }
    std::shared_ptr<ToolBandSink> PageSink() const override { return m_page; }
    // Keeps the shared handle for PageSink and gives the inner sink the TEventSink behind that
    // handle. A null handle or one of another type leaves the inner sink with none.
    void SetPageSink(std::shared_ptr<ToolBandSink> sink) override {
        m_page = std::move(sink);
        const auto* page = dynamic_cast<const EventSinkHandle*>(m_page.get());
        m_sink->SetPageSink(page ? page->m_sink : ComPtr<TEventSink>());
    }

private:
    ComPtr<TEventSink> m_sink;
    std::shared_ptr<ToolBandSink> m_page;
};

// The lambda runs once, when this namespace-scope variable is initialized as the library loads.
const bool kInstalled = [] {
    (void)SetToolBandSinkMaker([](IWebBrowser2* browser) -> std::shared_ptr<ToolBandSink> {
        // Each browser gets its own new sink, which holds a reference to that browser.
        return std::make_shared<EventSinkHandle>(MakeCom<TEventSink>(ComPtr<IWebBrowser2>(browser)));
    });
    return true;
}();

} // namespace
} // namespace ovra
