#pragma once
// IDispatch: calls by dispatch id (DISPID), with names resolved to ids for script callers. The argument and
// value types are in platform/com/Dispatch.h.

#include "platform/com/IUnknown.h"

#include <cstdint>
#include <span>
#include <string>

namespace ovra {

class Variant;
struct DISPPARAMS;
struct EXCEPINFO;

using DISPID = int32_t;

struct IDispatch : IUnknown {
    static constexpr IID kIid = MakeGuid("{00020400-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    // Ids of members by name, without regard to case. DISP_E_UNKNOWNNAME when a name is unknown (its id is
    // DISPID_UNKNOWN), E_INVALIDARG when the spans differ in size.
    virtual HRESULT GetIDsOfNames(std::span<const std::string> names, std::span<DISPID> ids) = 0;
    // Calls member dispId. result, excepInfo and argErr may be null. DISP_E_MEMBERNOTFOUND for an unknown
    // member or one that does not take these flags; DISP_E_EXCEPTION (with excepInfo filled) when the member
    // raised an error.
    virtual HRESULT Invoke(DISPID dispId, uint16_t flags, const DISPPARAMS& params, Variant* result,
                           EXCEPINFO* excepInfo, uint32_t* argErr) = 0;
};

} // namespace ovra
