#pragma once
// ComPtr<I>: owns one reference to an interface; copies AddRef, destruction releases.

#include "platform/com/IUnknown.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace ovra {

template <class I> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p (AddRef).
    explicit ComPtr(I* p) : m_ptr(p) { AddRefIfSet(); }
    ComPtr(const ComPtr& other) : m_ptr(other.m_ptr) { AddRefIfSet(); }
    ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    // From a pointer to a derived interface or class.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*>>>
    ComPtr(const ComPtr<U>& other) : m_ptr(other.Get()) {
        AddRefIfSet();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*>>>
    ComPtr(ComPtr<U>&& other) noexcept : m_ptr(other.Detach()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    // Adopts a reference the caller already owns (no AddRef).
    [[nodiscard]] static ComPtr Attach(I* p) {
        ComPtr result;
        result.m_ptr = p;
        return result;
    }
    // Gives up the reference without releasing it.
    [[nodiscard]] I* Detach() { return std::exchange(m_ptr, nullptr); }
    void Reset() {
        if (I* p = std::exchange(m_ptr, nullptr))
            p->Release();
    }

    [[nodiscard]] I* Get() const { return m_ptr; }
    I* operator->() const { return m_ptr; }
    I& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    // For out parameters: releases the current reference and gives the address to fill.
    [[nodiscard]] I** Put() {
        Reset();
        return &m_ptr;
    }
    [[nodiscard]] void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // QueryInterface for U; empty when the object does not answer it.
    template <class U> [[nodiscard]] ComPtr<U> As() const {
        ComPtr<U> result;
        if (m_ptr)
            (void)m_ptr->QueryInterface(U::kIid, result.PutVoid());
        return result;
    }
    // QueryInterface for U, with the HRESULT (E_POINTER when empty).
    template <class U> [[nodiscard]] HRESULT As(ComPtr<U>& out) const {
        if (!m_ptr) {
            out.Reset();
            return E_POINTER;
        }
        return m_ptr->QueryInterface(U::kIid, out.PutVoid());
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_ptr == nullptr; }

private:
    void AddRefIfSet() {
        if (m_ptr)
            m_ptr->AddRef();
    }

    I* m_ptr = nullptr;
};

// The object's identity: its IUnknown pointer (empty for nullptr or an object that refuses IUnknown).
template <class I> [[nodiscard]] ComPtr<IUnknown> IdentityOf(I* p) {
    ComPtr<IUnknown> unknown;
    if (p)
        (void)p->QueryInterface(IUnknown::kIid, unknown.PutVoid());
    return unknown;
}

// True when both pointers are set and reach the same object; false when either identity cannot be had.
template <class A, class B> [[nodiscard]] bool SameObject(A* a, B* b) {
    const auto ia = IdentityOf(a);
    const auto ib = IdentityOf(b);
    return ia && ib && ia == ib;
}

} // namespace ovra
