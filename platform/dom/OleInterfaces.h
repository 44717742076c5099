#pragma once
// The two general object interfaces through which the add-on reaches a page's browser and asks a document
// for a command: service lookup and command targets.

#include "platform/com/IUnknown.h"

#include <cstdint>
#include <string>

namespace ovra {

class Variant;

// The service of a window or a band site that gives the browser object showing it.
inline constexpr GUID SID_SWebBrowserApp = MakeGuid("{CE77FC03-FC6B-400F-8F4B-48916CB57E2F}");

struct IServiceProvider : IUnknown {
    static constexpr IID kIid = MakeGuid("{AA904B85-5E0E-4036-A958-A209024DC04D}");
    using Base = IUnknown;
    // The service `service` asked for interface `iid`; E_NOINTERFACE when the object has no such service.
    virtual HRESULT QueryService(const GUID& service, const IID& iid, void** object) = 0;
};

inline constexpr uint32_t OLECMDID_PRINTPREVIEW = 7;
inline constexpr uint32_t OLECMDEXECOPT_DODEFAULT = 0;
inline constexpr uint32_t OLECMDEXECOPT_PROMPTUSER = 1;
inline constexpr uint32_t OLECMDF_SUPPORTED = 0x1;
inline constexpr uint32_t OLECMDF_ENABLED = 0x2;
inline constexpr HRESULT OLECMDERR_E_NOTSUPPORTED = static_cast<HRESULT>(0x80040100);

struct OLECMD {
    uint32_t cmdID = 0;
    uint32_t cmdf = 0;
};

struct IOleCommandTarget : IUnknown {
    static constexpr IID kIid = MakeGuid("{8D5132B5-5355-4769-9B3B-C80759B2D51E}");
    using Base = IUnknown;
    // Fills the flags of each command; `group` null for the standard commands.
    virtual HRESULT QueryStatus(const GUID* group, uint32_t count, OLECMD* commands, std::string* text) = 0;
    // Runs a command; OLECMDERR_E_NOTSUPPORTED for one the object does not know. in and out may be null.
    virtual HRESULT Exec(const GUID* group, uint32_t commandId, uint32_t option, const Variant* in,
                         Variant* out) = 0;
};

} // namespace ovra
