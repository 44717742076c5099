#pragma once
// Ids shared by the page model and the browser host: the service that gives the browser object of a window
// or site, and the answer of a command target to a command it does not know.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace ovra {

inline constexpr GUID SID_SWebBrowserApp = MakeGuid("{CE77FC03-FC6B-400F-8F4B-48916CB57E2F}");

inline constexpr HRESULT OLECMDERR_E_NOTSUPPORTED = static_cast<HRESULT>(0x80040100);

} // namespace ovra
