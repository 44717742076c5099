#pragma once
// HRESULT codes: the result of every COM-style call. Negative values are failures.

#include <cstdint>
#include <string>

namespace ovra {

using HRESULT = int32_t;

namespace detail {
constexpr HRESULT Code(uint32_t bits) {
    return static_cast<HRESULT>(bits);
}
} // namespace detail

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = detail::Code(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = detail::Code(0x80004002);
inline constexpr HRESULT E_POINTER = detail::Code(0x80004003);
inline constexpr HRESULT E_FAIL = detail::Code(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = detail::Code(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = detail::Code(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = detail::Code(0x80070057);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = detail::Code(0x80020003);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = detail::Code(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = detail::Code(0x80020006);
inline constexpr HRESULT DISP_E_EXCEPTION = detail::Code(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = detail::Code(0x8002000A);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = detail::Code(0x8002000E);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = detail::Code(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = detail::Code(0x80040202);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = detail::Code(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = detail::Code(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = detail::Code(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = detail::Code(0x800401F3); // ProgID or class id text unknown
inline constexpr HRESULT CO_E_DLLNOTFOUND = detail::Code(0x800401F8); // the server library cannot be loaded
inline constexpr HRESULT CO_E_ERRORINDLL = detail::Code(0x800401F9);  // the library lacks DllGetClassObject

[[nodiscard]] constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
[[nodiscard]] constexpr bool Failed(HRESULT hr) {
    return hr < 0;
}

// "0x80004002 (E_NOINTERFACE)" for a known code, the hex form alone otherwise; for error messages.
[[nodiscard]] std::string HResultText(HRESULT hr);

} // namespace ovra
