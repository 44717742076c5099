#pragma once
// The add-on's COM server: its type library and the factories of its five classes, made in the order the
// library's units load them, so that the list (newest first) runs: the command-bar button, the tool band,
// the QuickForms bar, the Linking bar, the automation object.
//
// | class          | factory           | class name | description              |
// |----------------|-------------------|------------|--------------------------|
// | TOvraCom       | automation        | OvraCom    | from the type library    |
// | TVBandLinks    | TBandFactory      |            | "OvraScribe Linking"     |
// | TVBandForms    | TBandFactory      |            | "OvraScribe QuickForms"  |
// | TToolBand      | typed object      | ToolBand   | "OvraScribe"             |
// | TIEToolbutton  | TBandFactory      |            |                          |
//
// Each factory makes its objects through the creator its piece set (ClassCreators.h).

#include "platform/com/ComServer.h"

#include <functional>

namespace ovra {

inline constexpr const char* kOvraServerName = "OvraWebAid";

[[nodiscard]] const TypeLibInfo& OvraTypeLib();

// Sets the type library and adds the five factories to `server` (made with kOvraServerName and the
// library's path). versionKind: the system's version kind as registration reads it.
void AddOvraFactories(ComServer& server, std::function<int()> versionKind);

} // namespace ovra
