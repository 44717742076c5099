#pragma once
// The text drag that the Linking bar, the QuickForms bar and the password generator start: one CF_TEXT
// format in a global block (the text and a NUL), copy and move allowed, taken by the page's own drop
// handling. Runs on the starting window's thread and returns when the drag has ended.

#include "platform/com/DataTransfer.h"
#include "platform/ui/NativeWindow.h"

#include <string>
#include <string_view>

namespace ovra {

// CF_TEXT, no target device, the content aspect, every index, a global block.
[[nodiscard]] FORMATETC DragPayloadFormat();
inline constexpr uint32_t kDragPayloadEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE;

// Drags `text` with `hintText` shown beside the cursor (empty: no hint). `draggedKey` is the profile key whose
// value is dragged (Linking bar only): DraggedKey holds it while the drag loop runs and is empty again when
// the loop has ended in any way. A drop or a cancel needs nothing more; a drag that fails (also when the
// text's block cannot be had, or the drag loop raises) is reported in an error box, "Out of memory" or
// "Something bad happened", owned by `owner`. Returns the drag's result. Never throws.
HRESULT DragText(NativeWindow* owner, std::string_view text, std::string hintText, std::string draggedKey = {});

} // namespace ovra
