#pragma once
// DispatchTable: the members an object serves through IDispatch (methods and properties with their ids and
// names). An object builds it once and forwards GetIDsOfNames and Invoke to it.

#include "platform/com/Dispatch.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ovra {

class DispatchTable {
public:
    using Args = std::vector<Variant>; // positional arguments in call order
    using MethodFn = std::function<Variant(const Args&)>;
    using GetFn = std::function<Variant()>;
    using PutFn = std::function<void(const Variant&)>;

    // A method taking exactly argCount positional arguments.
    DispatchTable& AddMethod(DISPID id, std::string name, size_t argCount, MethodFn method);
    // A property; an empty put makes it read-only.
    DispatchTable& AddProperty(DISPID id, std::string name, GetFn get, PutFn put = {});

    // IDispatch::GetIDsOfNames over the member names (without regard to case).
    HRESULT GetIDsOfNames(std::span<const std::string> names, std::span<DISPID> ids) const;
    // IDispatch::Invoke: DISP_E_MEMBERNOTFOUND for an unknown id or flags the member does not take,
    // DISP_E_BADPARAMCOUNT for a wrong number of arguments (a put takes its value as the named argument
    // DISPID_PROPERTYPUT or as the one positional argument), DISP_E_EXCEPTION with excepInfo filled
    // (scode: the error's HRESULT, description: its message) when the handler raised an error.
    HRESULT Invoke(DISPID id, uint16_t flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* excepInfo,
                   uint32_t* argErr) const;

private:
    struct Member {
        DISPID id;
        std::string name;
        size_t argCount = 0;
        MethodFn method;
        GetFn get;
        PutFn put;
    };
    [[nodiscard]] const Member* Find(DISPID id) const;

    std::vector<Member> m_members;
};

} // namespace ovra
