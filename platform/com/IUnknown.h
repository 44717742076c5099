#pragma once
// IUnknown, the root of every interface: identity, interface lookup and reference counting.
//
// Every interface declares
//   static constexpr IID kIid = MakeGuid("{...}");   its interface id
//   using Base = <the interface it extends>;          IUnknown for a direct child
// so that ComPtr::As and ComObject's QueryInterface can find it and every interface it extends.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <cstdint>

namespace ovra {

struct IUnknown {
    static constexpr IID kIid = MakeGuid("{00000000-0000-0000-C000-000000000046}");

    // Sets *object to the object's pointer for `iid` (with a reference taken) and returns S_OK, or sets it
    // to nullptr and returns E_NOINTERFACE. E_POINTER when object is null. Asking any interface of one
    // object for IUnknown gives the same pointer: that pointer is the object's identity.
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    // Return the new count; Release destroys the object when it reaches 0.
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// True when `iid` names interface I or one that I extends.
template <class I> [[nodiscard]] constexpr bool InterfaceAnswers(const IID& iid) {
    if (iid == I::kIid)
        return true;
    if constexpr (requires { typename I::Base; })
        return InterfaceAnswers<typename I::Base>(iid);
    else
        return false;
}

} // namespace ovra
