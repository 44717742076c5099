#pragma once
// DispatchObject<Interfaces...>: a COM object whose IDispatch is served from a DispatchTable that the object
// fills in its constructor. The first interface is IDispatch or one that extends it (a dual interface).
//
//   class Greeter : public DispatchObject<> {
//   public:
//       Greeter() { Members().AddMethod(201, "Greet", 1, [](const DispatchTable::Args& a) { ... }); }
//   };

#include "platform/com/ComObject.h"
#include "platform/com/DispatchTable.h"

namespace ovra {

template <class First = IDispatch, class... Rest> class DispatchObject : public ComObject<First, Rest...> {
public:
    HRESULT GetIDsOfNames(std::span<const std::string> names, std::span<DISPID> ids) override {
        return m_members.GetIDsOfNames(names, ids);
    }
    HRESULT Invoke(DISPID id, uint16_t flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* excepInfo,
                   uint32_t* argErr) override {
        return m_members.Invoke(id, flags, params, result, excepInfo, argErr);
    }

protected:
    [[nodiscard]] DispatchTable& Members() { return m_members; }

private:
    DispatchTable m_members;
};

} // namespace ovra
