/*
 * Delivers dispatch events to the sinks advised on one event interface, and holds one object's set
 * of such points. Advise keeps each sink's IDispatch under a new cookie, and Unadvise removes it
 * by that cookie. Fire works on a copy of the list and calls the sinks outside the mutex, so a
 * sink can advise or unadvise from inside its handler.
 */
#include "platform/com/ConnectionPoint.h"

#include "platform/com/ComError.h"

#include <algorithm>

namespace ovra {

ConnectionPoint::ConnectionPoint(const IID& eventIid) : m_eventIid(eventIid) {}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    // Only a sink that answers the event id knows its DispIDs; our event interfaces are all dispatch ones.
    ComPtr<IDispatch> events;
    if (Failed(sink->QueryInterface(m_eventIid, events.PutVoid())) || !events)
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard lock(m_mutex);
    *cookie = ++m_lastCookie;
    m_connections.push_back(Connection{*cookie, std::move(events)});
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie) {
    ComPtr<IDispatch> released; // released after the lock, as the sink's destructor may call back in
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [cookie](const Connection& c) { return c.cookie == cookie; });
    if (it == m_connections.end())
        return CONNECT_E_NOCONNECTION;
    released = std::move(it->sink);
    m_connections.erase(it);
    return S_OK;
}

size_t ConnectionPoint::SinkCount() const {
    std::lock_guard lock(m_mutex);
    return m_connections.size();
}

bool ConnectionPoint::IsAdvised(uint32_t cookie) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [cookie](const Connection& c) { return c.cookie == cookie; });
}

size_t ConnectionPoint::Fire(DISPID dispId, const DISPPARAMS& params) {
    std::vector<Connection> snapshot;
    {
        std::lock_guard lock(m_mutex);
        // The copy holds its own reference to each sink, which keeps every sink alive while it
        // runs even if it is unadvised meanwhile.
        snapshot = m_connections;
    }
    size_t called = 0;
    for (const auto& connection : snapshot) {
        // Skips a sink that was removed after the copy was taken.
        if (!IsAdvised(connection.cookie))
            continue;
        // A sink must not throw; should one do so, the others still get the event.
        (void)GuardedCall(
            [&] { return connection.sink->Invoke(dispId, DISPATCH_METHOD, params, nullptr, nullptr, nullptr); });
        // Counts each call made, whether or not Invoke succeeded.
        ++called;
    }
    return called;
}

ComPtr<ConnectionPoint> ConnectionPoints::Add(const IID& eventIid) {
    // Asking twice for the same event id returns the first point instead of adding a second.
    if (auto existing = Get(eventIid))
        return existing;
    m_points.push_back(MakeCom<ConnectionPoint>(eventIid));
    return m_points.back();
}

ComPtr<ConnectionPoint> ConnectionPoints::Get(const IID& eventIid) const {
    for (const auto& point : m_points)
        if (point->EventIid() == eventIid)
            return point;
    return {};
}

HRESULT ConnectionPoints::Find(const IID& eventIid, IConnectionPoint** point) const {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    auto found = Get(eventIid);
    if (!found)
        return CONNECT_E_NOCONNECTION;
    *point = found.Detach();
    return S_OK;
}

} // namespace ovra
