#pragma once
// Filling the page a browser window shows, and every frame inside it, from the current window's profile.

#include "engine/FillPage.h"
#include "platform/host/IWebBrowser2.h"

#include <string>
#include <string_view>

namespace ovra {

// Fills the browser's HTML document (nothing when it shows none) and, through each frame's own browser,
// the frames at any depth. Returns the count of fields of the browser's own document filled from stored
// entries; frames are filled but not counted. Errors while the frames are walked reach the caller. During an
// automatic fill (AutomaticFillScope) only frames of the page's own origin are filled.
int FillBrowser(IWebBrowser2* browser, FillMode mode, std::string_view formKey);

// The page fill of the scripted browser ("ovra-browser --fill"): loads the profile named (empty: the
// current profile of the settings) as the current window's profile, loads the field colours and fills the
// page and its frames. Answers the count of FillBrowser, or -1 when the profile could not be loaded or the
// fill failed. Never raises.
int FillBrowserWithProfile(IWebBrowser2* browser, const std::string& profileName) noexcept;

// Makes FillBrowserWithProfile the browser program's page fill, after the start-up steps of the add-on
// library (installation paths, rule list). Run once at program start.
void InstallPageFill();

} // namespace ovra
