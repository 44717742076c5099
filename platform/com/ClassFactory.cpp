/*
 * Implements the reusable class factory: CreateInstance runs the stored creator inside GuardedCall
 * and asks the new object for the requested interface, and LockServer forwards to the module lock.
 */
#include "platform/com/ClassFactory.h"

#include "platform/com/ComError.h"

namespace ovra {

ClassFactory::ClassFactory(Creator creator) : ComObject(ModuleCount::No), m_creator(std::move(creator)) {}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return GuardedCall([&] {
        const ComPtr<IUnknown> created = m_creator();
        if (!created)
            throw ComError(E_UNEXPECTED, "the class factory created no object");
        return created->QueryInterface(iid, object);
    });
}

HRESULT ClassFactory::LockServer(bool lock) {
    LockModule(lock);
    return S_OK;
}

} // namespace ovra
