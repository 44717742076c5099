#pragma once
// Internal to the page model's object layer: the shared call guard and hand-out helpers.

#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/dom/PageError.h"

#include <memory>

namespace ovra {

class Element;

// Answered by element objects, so that the model element behind one can be found.
struct IPageModelObject : IUnknown {
    static constexpr IID kIid = MakeGuid("{0044E29E-E2E3-4C2C-80D2-612649D329FA}");
    using Base = IUnknown;
    virtual Element* ModelElement() = 0;
};

namespace detail {

// Runs a page call while its page is kept alive; errors become the call's HRESULT and error-info text.
template <class Model, class Body> HRESULT PageCall(const std::weak_ptr<Model>& page, Body&& body) noexcept {
    return GuardedCall([&]() -> HRESULT {
        const auto alive = page.lock();
        if (!alive)
            throw PageError("the page of this object is gone");
        body(*alive);
        return S_OK;
    });
}

// Hands an object out through an out pointer (null allowed as the object).
template <class I, class P> void GiveOut(ComPtr<P> object, I** out) {
    if (!out)
        throw ComError(E_POINTER, "null out pointer");
    *out = ComPtr<I>(std::move(object)).Detach();
}

template <class T> void Require(T* out) {
    if (!out)
        throw ComError(E_POINTER, "null out pointer");
}

// Keeps one reference to a COM object in a model object's facade slot.
template <class T> std::shared_ptr<void> OwnReference(ComPtr<T> object) {
    return std::shared_ptr<void>(static_cast<void*>(object.Detach()), [](void* p) { static_cast<T*>(p)->Release(); });
}

// The one object of a document or window: made at the first request and kept in its facade slot for its
// life (an element's object lives only while held or connected: HtmlElementObject.cpp).
template <class Object, class Interface, class Model> ComPtr<Interface> CachedObject(Model& model) {
    std::shared_ptr<void>& slot = model.FacadeSlot();
    if (!slot)
        slot = OwnReference(MakeCom<Object>(model));
    return ComPtr<Interface>(static_cast<Object*>(slot.get()));
}

} // namespace detail
} // namespace ovra
