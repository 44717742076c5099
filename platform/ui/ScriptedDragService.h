#pragma once
// A drag loop without a mouse, for tests and the scripted browser: each drag started while this object lives
// plays the next queued script (a drag with no script left is released where it began). The drop source is
// asked as the real loop asks it, so its own answers decide how the drag ends:
//
//   QueryContinueDrag(no Escape, buttons held at the start)
//     S_OK -> cursor moves to the script's point, target's DragEnter, GiveFeedback, then
//             Escape:           QueryContinueDrag(Escape, buttons held)
//             drop or release:  QueryContinueDrag(no Escape, no button)
//   DRAGDROP_S_DROP   -> the target under the cursor takes the data
//   DRAGDROP_S_CANCEL -> the target is left (DragLeave), nothing dropped
//
// Installed for its lifetime; the previous service comes back afterwards.

#include "platform/com/ComPtr.h"
#include "platform/ui/DragDrop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ovra {

enum class DragEnd {
    DropOnTarget,  // released over the script's target
    Escape,        // Escape pressed during the drag, over the target
    ReleaseButton, // released where nothing takes the data
    OutOfMemory,   // the loop fails with E_OUTOFMEMORY before it starts
    Throw,         // the loop raises an exception
};

struct ScriptedDrag {
    DragEnd end = DragEnd::ReleaseButton;
    ComPtr<IDropTarget> target; // under the cursor (not for ReleaseButton)
    POINTL cursor{200, 150};
    uint32_t keyState = MK_LBUTTON; // buttons held when the drag starts
};

struct FinishedDrag {
    std::optional<std::string> text; // what the data object offered as CF_TEXT
    uint32_t okEffects = 0;
    HRESULT result = S_OK;
    uint32_t effect = DROPEFFECT_NONE;
    int feedbacks = 0; // GiveFeedback calls
};

class ScriptedDragService {
public:
    ScriptedDragService();
    ~ScriptedDragService();
    ScriptedDragService(const ScriptedDragService&) = delete;
    ScriptedDragService& operator=(const ScriptedDragService&) = delete;

    void Queue(ScriptedDrag drag);
    // The drags that ended (a thrown one included, with E_UNEXPECTED), in order.
    [[nodiscard]] std::vector<FinishedDrag> Finished() const;

    class Loop;

private:
    std::shared_ptr<Loop> m_loop;
    std::shared_ptr<DragService> m_previous;
};

} // namespace ovra
