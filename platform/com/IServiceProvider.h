#pragma once
// IServiceProvider: reaching a service of an object's surroundings by id (a page window or a band site gives
// its browser this way).

#include "platform/com/IUnknown.h"

namespace ovra {

// The service of a page window or band site that gives the browser object showing it.
inline constexpr GUID SID_SWebBrowserApp = MakeGuid("{CE77FC03-FC6B-400F-8F4B-48916CB57E2F}");

struct IServiceProvider : IUnknown {
    static constexpr IID kIid = MakeGuid("{6D5140C1-7436-11CE-8034-00AA006009FA}");
    using Base = IUnknown;

    // The service `service` asked for iid, with a reference; *object is nullptr on failure (E_NOINTERFACE
    // for an unknown service or interface, E_POINTER for a null object pointer).
    virtual HRESULT QueryService(const GUID& service, const IID& iid, void** object) = 0;
};

} // namespace ovra
