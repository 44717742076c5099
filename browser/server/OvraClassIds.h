#pragma once
// The add-on's fixed ids: its five COM classes, the command-bar button's extension key, its type library
// and the two interfaces described there. They are part of what registration writes, so they never change.

#include "platform/com/Guid.h"

namespace ovra {

inline constexpr CLSID CLASS_OvraCom = MakeGuid("{94CD6A6C-15D5-4347-AFA0-39CCCAF7DBCE}");
inline constexpr CLSID CLSID_LinkingBar = MakeGuid("{A9E0C5FD-BE5D-4CA5-9913-0CC6E83E021F}");
inline constexpr CLSID CLSID_QuickFormsBar = MakeGuid("{C788CED4-BFA0-48F0-8B41-9F590B2FAB37}");
inline constexpr CLSID CLASS_ToolBand = MakeGuid("{6A9C3AB6-8F7B-40CE-A647-EBA168B8660F}");
inline constexpr CLSID CLSID_ToolButton = MakeGuid("{9E97CA6F-AD19-4883-8B7A-B5B0F8CF4E52}");
inline constexpr GUID GUID_ButtonExtension = MakeGuid("{EE31CC75-F443-43EF-A54E-B4100AD5B247}");

inline constexpr GUID LIBID_OvraWebAid = MakeGuid("{810A631F-AAE1-49A0-9762-0D805D65BB5F}");
inline constexpr IID IID_IOvraCom = MakeGuid("{398B7044-739F-441B-9EA3-F72827C4FA15}");
inline constexpr IID IID_IToolBand = MakeGuid("{C72AA97D-206D-46E0-927D-47A9046EAABE}");

} // namespace ovra
