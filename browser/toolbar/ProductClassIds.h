#pragma once
// The class ids of the add-on's objects that the toolbar shows and hides through the browser.
// FIXME: one definition for the whole add-on, beside its registration.

#include "platform/com/Guid.h"

namespace ovra {

inline constexpr CLSID CLASS_ToolBand = MakeGuid("{5E0B7C41-2F6A-4C1D-9B3E-7A1D0C4F9E01}");
inline constexpr CLSID CLSID_LinkingBar = MakeGuid("{5E0B7C41-2F6A-4C1D-9B3E-7A1D0C4F9E02}");
inline constexpr CLSID CLSID_QuickFormsBar = MakeGuid("{5E0B7C41-2F6A-4C1D-9B3E-7A1D0C4F9E03}");

} // namespace ovra
