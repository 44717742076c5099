/*
 * Keeps an object's dispatch members in a vector and answers GetIDsOfNames and Invoke from it.
 * AddMethod and AddProperty append entries and return the table so calls can be chained. Invoke
 * finds the member by id, checks the flags against the handlers it has, gathers the arguments and
 * calls the handler. It turns any exception the handler throws into DISP_E_EXCEPTION with
 * EXCEPINFO filled in.
 */
#include "platform/com/DispatchTable.h"

#include "platform/com/ComError.h"
#include "platform/text/AnsiText.h"

#include <algorithm>

namespace ovra {

DispatchTable& DispatchTable::AddMethod(DISPID id, std::string name, size_t argCount, MethodFn method) {
    m_members.push_back(Member{id, std::move(name), argCount, std::move(method), {}, {}});
    return *this;
}

DispatchTable& DispatchTable::AddProperty(DISPID id, std::string name, GetFn get, PutFn put) {
    m_members.push_back(Member{id, std::move(name), 0, {}, std::move(get), std::move(put)});
    return *this;
}

const DispatchTable::Member* DispatchTable::Find(DISPID id) const {
    // Linear search: when two members share an id, the one added first wins.
    const auto it = std::find_if(m_members.begin(), m_members.end(), [id](const Member& m) { return m.id == id; });
    return it == m_members.end() ? nullptr : &*it;
}

HRESULT DispatchTable::GetIDsOfNames(std::span<const std::string> names, std::span<DISPID> ids) const {
    if (names.size() != ids.size())
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto it = std::find_if(m_members.begin(), m_members.end(),
                                     [&](const Member& m) { return SameText(m.name, names[i]); });
        // Every name is resolved even after a miss, so known names still get their ids while the
        // call reports DISP_E_UNKNOWNNAME.
        ids[i] = it == m_members.end() ? DISPID_UNKNOWN : it->id;
        if (it == m_members.end())
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT DispatchTable::Invoke(DISPID id, uint16_t flags, const DISPPARAMS& params, Variant* result,
                              EXCEPINFO* excepInfo, uint32_t* argErr) const {
    (void)argErr; // arguments are converted by the handlers, which report their own errors
    const Member* member = Find(id);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;

    const bool isPut = (flags & DISPATCH_PROPERTYPUT) != 0;
    // A flag counts only when the member has the matching handler. For a property with a getter,
    // DISPATCH_METHOD|DISPATCH_PROPERTYGET is served as a get, and a method is preferred when both
    // handlers exist.
    const bool isMethod = (flags & DISPATCH_METHOD) != 0 && member->method;
    const bool isGet = (flags & DISPATCH_PROPERTYGET) != 0 && member->get;
    // With DISPATCH_PROPERTYPUT set, only the put handler matters, whatever other flags are set.
    if (isPut ? !member->put : !(isMethod || isGet))
        return DISP_E_MEMBERNOTFOUND;

    try {
        DispatchTable::Args args;
        // Stops at the first k that PositionalArgument rejects, so args holds the positional
        // values in call order and never the named put value.
        for (size_t k = 0; const Variant* arg = PositionalArgument(params, k); ++k)
            args.push_back(*arg);
        const Variant* putValue = nullptr;
        if (isPut) {
            const auto& named = params.rgdispidNamedArgs;
            const auto it = std::find(named.begin(), named.end(), DISPID_PROPERTYPUT);
            // A named value's index in rgdispidNamedArgs is its index in rgvarg. The size check
            // guards against a list with more names than values. Without a named value, a single
            // positional argument serves as the new value.
            if (it != named.end() && static_cast<size_t>(it - named.begin()) < params.rgvarg.size())
                putValue = &params.rgvarg[static_cast<size_t>(it - named.begin())];
            else if (args.size() == 1)
                putValue = &args[0];
            if (!putValue)
                return DISP_E_BADPARAMCOUNT;
        } else if (isMethod ? args.size() != member->argCount : !args.empty()) {
            return DISP_E_BADPARAMCOUNT;
        }

        Variant value;
        if (isPut)
            member->put(*putValue);
        else
            value = isMethod ? member->method(args) : member->get();
        if (result)
            *result = std::move(value);
        return S_OK;
    } catch (...) {
        std::string message;
        // The member's name becomes the EXCEPINFO source. Returning DISP_E_EXCEPTION lets Call in
        // Dispatch.cpp raise a ComError with this message.
        const HRESULT code = HResultFromException(std::current_exception(), &message);
        if (excepInfo)
            *excepInfo = EXCEPINFO{code, member->name, std::move(message)};
        return DISP_E_EXCEPTION;
    }
}

} // namespace ovra
