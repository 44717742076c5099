/*
 * Builds dispatch argument lists and wraps IDispatch lookups and calls so that failures become
 * ComError exceptions naming the member. Call reverses the caller-order arguments and marks a
 * property put's value as the DISPID_PROPERTYPUT named argument. It then invokes the member and
 * turns DISP_E_EXCEPTION into an error that carries the member's own description.
 */
#include "platform/com/Dispatch.h"

#include "platform/com/ComError.h"

#include <algorithm>

namespace ovra {

DISPPARAMS MakeDispParams(std::vector<Variant> callOrder) {
    // Reversing puts the last argument at rgvarg[0], so f(a, b) passed as {a, b} becomes {b, a}.
    std::reverse(callOrder.begin(), callOrder.end());
    return DISPPARAMS{std::move(callOrder), {}};
}

const Variant* PositionalArgument(const DISPPARAMS& params, size_t k) {
    // Named arguments sit at the front of rgvarg, so the positional ones are its tail. With 3
    // values and 1 name, k=0 is rgvarg[2], k=1 is rgvarg[1], and k=2 gives nullptr.
    const size_t named = std::min(params.rgdispidNamedArgs.size(), params.rgvarg.size());
    const size_t positional = params.rgvarg.size() - named;
    if (k >= positional)
        return nullptr;
    return &params.rgvarg[params.rgvarg.size() - 1 - k];
}

DISPID GetDispId(IDispatch* object, const std::string& name) {
    if (!object)
        throw ComError(E_POINTER, "no object to look up '" + name + "'");
    DISPID id = DISPID_UNKNOWN;
    CheckHr(object->GetIDsOfNames(std::span(&name, 1), std::span(&id, 1)), "member '" + name + "'");
    return id;
}

namespace {

Variant Call(IDispatch* object, DISPID dispId, uint16_t flags, std::vector<Variant> callOrder,
             const std::string& what) {
    if (!object)
        throw ComError(E_POINTER, "no object to call " + what);
    DISPPARAMS params = MakeDispParams(std::move(callOrder));
    // A property's new value travels as the named argument DISPID_PROPERTYPUT.
    if ((flags & DISPATCH_PROPERTYPUT) && !params.rgvarg.empty())
        params.rgdispidNamedArgs = {DISPID_PROPERTYPUT};
    Variant result;
    EXCEPINFO excep;
    uint32_t argErr = 0;
    const HRESULT hr = object->Invoke(dispId, flags, params, &result, &excep, &argErr);
    if (hr == DISP_E_EXCEPTION)
        throw ComError(Failed(excep.scode) ? excep.scode : E_FAIL, what + ": " + excep.description);
    CheckHr(hr, what);
    return result;
}

} // namespace

Variant DispInvoke(IDispatch* object, DISPID dispId, uint16_t flags, std::vector<Variant> callOrder) {
    return Call(object, dispId, flags, std::move(callOrder), "member " + std::to_string(dispId));
}

Variant DispInvokeByName(IDispatch* object, const std::string& name, uint16_t flags, std::vector<Variant> callOrder) {
    return Call(object, GetDispId(object, name), flags, std::move(callOrder), "member '" + name + "'");
}

} // namespace ovra
