#pragma once
// The reusable connection point for an event dispinterface, and the set of points of one object.

#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"
#include "platform/com/IConnectionPoint.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace ovra {

class ConnectionPoint final : public ComObject<IConnectionPoint> {
public:
    explicit ConnectionPoint(const IID& eventIid);

    // Advise asks the sink for the event id and keeps the answer as its IDispatch.
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    [[nodiscard]] const IID& EventIid() const { return m_eventIid; }
    [[nodiscard]] size_t SinkCount() const;

    // Calls Invoke(dispId, DISPATCH_METHOD, params) on every sink advised when Fire starts, in the order of
    // their Advise. A sink unadvised during the call (by itself or by an earlier sink) is not called after
    // that; each sink is kept alive while it runs. A sink's failure does not stop the others. Sinks may
    // advise and unadvise from inside the call. Returns how many sinks were called.
    size_t Fire(DISPID dispId, const DISPPARAMS& params);

private:
    struct Connection {
        uint32_t cookie;
        ComPtr<IDispatch> sink;
    };
    [[nodiscard]] bool IsAdvised(uint32_t cookie) const;

    const IID m_eventIid;
    mutable std::mutex m_mutex;
    std::vector<Connection> m_connections;
    uint32_t m_lastCookie = 0;
};

// The connection points of one object; its FindConnectionPoint forwards to Find.
class ConnectionPoints {
public:
    // Adds the point for eventIid (once per id) and returns it, to fire on.
    ComPtr<ConnectionPoint> Add(const IID& eventIid);
    // The point for eventIid, empty when there is none.
    [[nodiscard]] ComPtr<ConnectionPoint> Get(const IID& eventIid) const;
    // IConnectionPointContainer::FindConnectionPoint.
    HRESULT Find(const IID& eventIid, IConnectionPoint** point) const;

private:
    std::vector<ComPtr<ConnectionPoint>> m_points;
};

} // namespace ovra
