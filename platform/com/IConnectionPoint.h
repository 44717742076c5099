#pragma once
// Outgoing events: an object that fires events answers IConnectionPointContainer, which gives one
// IConnectionPoint per event interface; a sink is connected with Advise (a cookie) and cut with Unadvise.

#include "platform/com/IUnknown.h"

#include <cstdint>

namespace ovra {

struct IConnectionPoint : IUnknown {
    static constexpr IID kIid = MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;

    // Connects sink: the point asks it for its event interface and holds that reference until Unadvise.
    // CONNECT_E_CANNOTCONNECT when the sink does not answer the event interface; E_POINTER for a null sink or
    // cookie. Cookies are never 0 and never reused by one point.
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    // CONNECT_E_NOCONNECTION for a cookie that is not (or no longer) advised.
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr IID kIid = MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;

    // The point for the event interface eventIid (with a reference), or CONNECT_E_NOCONNECTION when the
    // object fires no such events; E_POINTER for a null out pointer.
    virtual HRESULT FindConnectionPoint(const IID& eventIid, IConnectionPoint** point) = 0;
};

} // namespace ovra
