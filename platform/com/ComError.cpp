/*
 * Maps exceptions to HRESULTs and keeps a per-thread error-info text that describes the last
 * failure. Classify tells exception types apart by rethrowing, records a message and picks the
 * code. HResultFromException and SetErrorInfoText fill the text, and TakeErrorInfoText hands it to
 * the caller and empties it.
 */
#include "platform/com/ComError.h"

#include <new>
#include <utility>

namespace ovra {
namespace {

thread_local std::string t_errorInfoText;

HRESULT Classify(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const ComError& e) {
        SetErrorInfoText(e.what());
        return e.Code();
    } catch (const std::bad_alloc&) {
        SetErrorInfoText("out of memory");
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        SetErrorInfoText(e.what());
        return E_FAIL;
    } catch (...) {
        SetErrorInfoText("unknown error");
        return E_UNEXPECTED;
    }
}

} // namespace

HRESULT CheckHr(HRESULT hr, std::string_view what) {
    if (Failed(hr))
        throw ComError(hr, std::string(what) + ": " + HResultText(hr));
    return hr;
}

HRESULT HResultFromException(std::exception_ptr error, std::string* message) noexcept {
    const HRESULT hr = Classify(error);
    if (message)
        *message = t_errorInfoText;
    return hr;
}

void SetErrorInfoText(std::string text) noexcept {
    t_errorInfoText = std::move(text);
}

std::string TakeErrorInfoText() noexcept {
    // The exchange leaves the text empty, so a second take returns "".
    return std::exchange(t_errorInfoText, {});
}

} // namespace ovra
