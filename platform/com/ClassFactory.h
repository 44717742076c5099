#pragma once
// IClassFactory, through which a class's objects are created, and the reusable factory that creates them
// with a function.

#include "platform/com/ComObject.h"

#include <functional>

namespace ovra {

struct IClassFactory : IUnknown {
    static constexpr IID kIid = MakeGuid("{00000001-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    // Creates a new object and asks it for iid. CLASS_E_NOAGGREGATION when outer is set (no class of ours
    // aggregates); E_POINTER for a null object pointer.
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    // Keeps the module loaded without live objects (true) or lets go of that lock (false).
    virtual HRESULT LockServer(bool lock) = 0;
};

class ClassFactory : public ComObject<IClassFactory> {
public:
    // Makes one new object (with its first reference); it may throw, which CreateInstance turns into an
    // HRESULT with the message as error-info text.
    using Creator = std::function<ComPtr<IUnknown>()>;

    explicit ClassFactory(Creator creator);

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(bool lock) override;

private:
    Creator m_creator;
};

// The creator for class T made with its default constructor.
template <class T> [[nodiscard]] ClassFactory::Creator CreatorOf() {
    return [] {
        auto object = MakeCom<T>();
        return ComPtr<IUnknown>(object->Identity());
    };
}

} // namespace ovra
