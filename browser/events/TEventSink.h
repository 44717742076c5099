#pragma once
// TEventSink: the add-on's receiver of browser and page events. Each browser window has two, made by its
// tool band: the browser sink (mode 1), advised on the browser's events, and the page sink (mode 2), advised
// on the fields and forms of the page shown. Invoke lets an event through only while the sink is enabled and
// the browser is not busy, and routes it: the browser events here, the page events to PageFieldEvents.h.
//
//   created (mode 0, cookie -1) --Connect(m)--> connected (enabled when a connection was made)
//   connected --Disconnect / OnQuit--> disconnected (cookie -1, not enabled; mode kept)
//   page sink: every handled top-level DocumentComplete reconnects it to the new page

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Dispatch.h"
#include "platform/dom/HtmlInterfaces.h"
#include "platform/host/IWebBrowser2.h"

#include <cstdint>
#include <vector>

namespace ovra {

class TEventSink final : public ComObject<IDispatch> {
public:
    enum class SinkMode : uint8_t { None = 0, Browser = 1, Page = 2 };

    explicit TEventSink(ComPtr<IWebBrowser2> browser);
    ~TEventSink() override;

    // Stores the mode, disconnects, then advises the browser's events (mode 1) or every input field other
    // than a submit button, text area, selection list and form with an action of the top-level page (mode 2).
    // True when at least one connection was made. A connection that cannot be made is skipped; any other
    // error of the page raises, the connections made so far kept.
    bool Connect(SinkMode mode);
    // Unadvises every connection; always true.
    bool Disconnect();

    [[nodiscard]] SinkMode Mode() const { return m_mode; }
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // -1 while not connected; else the cookie of the last Advise.
    [[nodiscard]] int32_t Cookie() const { return m_cookie; }
    [[nodiscard]] size_t ConnectionCount() const { return m_connections.size(); }
    [[nodiscard]] IWebBrowser2* Browser() const { return m_browser.Get(); }
    // The browser sink's page sink.
    [[nodiscard]] TEventSink* PageSink() const { return m_pageSink.Get(); }
    void SetPageSink(ComPtr<TEventSink> sink) { m_pageSink = std::move(sink); }

    HRESULT GetIDsOfNames(std::span<const std::string> names, std::span<DISPID> ids) override;
    HRESULT Invoke(DISPID dispId, uint16_t flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* excepInfo,
                   uint32_t* argErr) override;

protected:
    void* QueryOtherInterface(const IID& iid) override;

private:
    struct Connection {
        ComPtr<IConnectionPoint> point;
        int32_t cookie;
    };
    HRESULT Route(DISPID dispId, const DISPPARAMS& params);
    void ConnectTo(IUnknown* object, const IID& eventIid);
    HRESULT BeforeNavigate2(const DISPPARAMS& params, const std::vector<size_t>& map);
    HRESULT DocumentComplete(const DISPPARAMS& params, const std::vector<size_t>& map);
    HRESULT OnQuit();

    SinkMode m_mode = SinkMode::None;
    ComPtr<IWebBrowser2> m_browser;
    ComPtr<IHTMLDocument2> m_document;
    ComPtr<IConnectionPoint> m_connectionPoint;
    std::vector<Connection> m_connections; // oldest first; unadvised newest first
    bool m_enabled = false;
    int32_t m_cookie = -1;
    ComPtr<TEventSink> m_pageSink;
};

// The argument map of a dispatch call: entry k is the index in rgvarg of the event's argument k. Positional
// arguments come last first; a named argument whose id d lies in 0..n-1 takes entry d.
[[nodiscard]] std::vector<size_t> BuildArgMap(const DISPPARAMS& params);

} // namespace ovra
