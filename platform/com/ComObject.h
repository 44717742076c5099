#pragma once
// ComObject<Interfaces...>: the base for implementing COM objects. It answers QueryInterface for each listed
// interface and every interface those extend (IUnknown always with the first one, so identity holds), keeps
// an atomic reference count and deletes the object at the last Release. Objects are made with MakeCom; the
// count is 0 until MakeCom takes the first reference, so a constructor must not hand out references to the
// object (a ComPtr made and dropped there would destroy it).
//
//   class Sink : public ComObject<IDispatch> { ... };
//   ComPtr<Sink> sink = MakeCom<Sink>(browser);     // count 1, owned by `sink`

#include "platform/com/ComPtr.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace ovra {

// Live objects and server locks of this module (the library or program that links this code); a server
// library can unload when both are 0. Class factories do not count: the server holds them itself.
[[nodiscard]] long ModuleObjectCount();
[[nodiscard]] long ModuleLockCount();
void LockModule(bool lock);

namespace detail {
void CountObject(bool alive);
} // namespace detail

template <class First, class... Rest> class ComObject : public First, public Rest... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        void* found = FindInterface<First, Rest...>(iid);
        if (!found)
            found = QueryOtherInterface(iid);
        if (!found)
            return E_NOINTERFACE;
        *object = found;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override {
        const uint32_t count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0)
            delete this;
        return count;
    }

    // The object's IUnknown (its identity).
    [[nodiscard]] IUnknown* Identity() { return static_cast<First*>(this); }

protected:
    // Objects that do not keep their module loaded (class factories) pass ModuleCount::No.
    enum class ModuleCount { Yes, No };

    explicit ComObject(ModuleCount count = ModuleCount::Yes) : m_counted(count == ModuleCount::Yes) {
        if (m_counted)
            detail::CountObject(true);
    }
    virtual ~ComObject() {
        if (m_counted)
            detail::CountObject(false);
    }

    // For interfaces answered beyond the listed ones (an event sink answers its event ids with its
    // IDispatch). Returns the interface pointer without a reference, or nullptr.
    virtual void* QueryOtherInterface(const IID&) { return nullptr; }

private:
    template <class I, class... More> void* FindInterface(const IID& iid) {
        if (InterfaceAnswers<I>(iid))
            return static_cast<I*>(this);
        if constexpr (sizeof...(More) > 0)
            return FindInterface<More...>(iid);
        else
            return nullptr;
    }

    std::atomic<uint32_t> m_refCount{0};
    const bool m_counted;
};

// Creates T with its constructor arguments; the returned pointer holds the first reference.
template <class T, class... Args> [[nodiscard]] ComPtr<T> MakeCom(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace ovra
