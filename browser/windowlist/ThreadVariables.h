#pragma once
// The two per-window variables of the browser integration. Each browser window has a context of its own
// (core/WindowContext.h), current while the host or a form of the add-on acts for that window, so these are
// per window as the platform's per-thread variables were per browser thread.

#include "platform/window/WindowTypes.h"

namespace ovra {

class TToolBandForm;

// The window's toolbar form: set by the tool band's SetSite, cleared by its CloseDW (which frees the form);
// nullptr when the window has none. The variable does not own the form.
[[nodiscard]] TToolBandForm* ThreadToolBandForm();
void SetThreadToolBandForm(TToolBandForm* form);

// The band site window's procedure from before the toolbar subclassed it (platform/window/Subclass.h); empty
// when none is kept. BandParentWndProc passes every message on to it.
[[nodiscard]] const WindowProc& SavedParentWndProc();
void SetSavedParentWndProc(WindowProc proc);

} // namespace ovra
