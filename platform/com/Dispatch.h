#pragma once
// Dispatch calls: dispatch ids, Invoke flags, the argument list DISPPARAMS in dispatch order (the last
// argument first, named arguments in front), and helpers for callers.

#include "platform/com/IDispatch.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3; // the named argument that carries a property's new value

// Flags of Invoke.
inline constexpr uint16_t DISPATCH_METHOD = 0x1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 0x2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 0x4;

struct DISPPARAMS {
    // The arguments, last first: rgvarg[0] is the last positional argument, or the first named one.
    std::vector<Variant> rgvarg;
    // Ids of the named arguments; rgvarg[i] belongs to rgdispidNamedArgs[i].
    std::vector<DISPID> rgdispidNamedArgs;
};

// Positional arguments in call order ("f(a, b)" as {a, b}) as DISPPARAMS.
[[nodiscard]] DISPPARAMS MakeDispParams(std::vector<Variant> callOrder);
// Positional argument k in call order (0 = first), nullptr when the call has fewer.
[[nodiscard]] const Variant* PositionalArgument(const DISPPARAMS& params, size_t k);

// What a member that raised an error reports with DISP_E_EXCEPTION.
struct EXCEPINFO {
    HRESULT scode = S_OK;
    std::string source;
    std::string description;
};

// Caller helpers: they raise ComError naming the member (and the member's own error text) on failure.
[[nodiscard]] DISPID GetDispId(IDispatch* object, const std::string& name);
Variant DispInvoke(IDispatch* object, DISPID dispId, uint16_t flags, std::vector<Variant> callOrder = {});
Variant DispInvokeByName(IDispatch* object, const std::string& name, uint16_t flags,
                         std::vector<Variant> callOrder = {});

} // namespace ovra
