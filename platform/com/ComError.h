#pragma once
// Errors at COM-style boundaries: an exception that carries an HRESULT, a check that raises one for a failed
// call, and the guard that turns any exception into an HRESULT so that none leaves a COM method. The message
// of the last guarded failure is kept per thread as the error-info text for the caller.

#include "platform/com/HResult.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace ovra {

class ComError : public std::runtime_error {
public:
    ComError(HRESULT code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    [[nodiscard]] HRESULT Code() const { return m_code; }

private:
    HRESULT m_code;
};

// Throws ComError when hr is a failure: "<what>: 0x80004002 (E_NOINTERFACE)". Returns hr otherwise (S_FALSE
// passes).
HRESULT CheckHr(HRESULT hr, std::string_view what);

// The HRESULT for an exception: a ComError's own code, E_OUTOFMEMORY for bad_alloc, E_FAIL for any other
// exception, E_UNEXPECTED for a non-standard one. Records its message as the thread's error-info text, and
// in *message when given.
[[nodiscard]] HRESULT HResultFromException(std::exception_ptr error, std::string* message = nullptr) noexcept;

// Runs body (returning HRESULT or void; void means S_OK) and turns any exception into an HRESULT.
template <class Body> [[nodiscard]] HRESULT GuardedCall(Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return S_OK;
        } else {
            return body();
        }
    } catch (...) {
        return HResultFromException(std::current_exception());
    }
}

// The thread's error-info text: set by HResultFromException (and by hand), taken by the caller that got the
// failure code. Taking clears it, so a stale text never describes a later failure.
void SetErrorInfoText(std::string text) noexcept;
[[nodiscard]] std::string TakeErrorInfoText() noexcept;

} // namespace ovra
