#pragma once
// The drag loop: DoDragDrop runs a drag of a data object to its end, asking the drop source at each step and
// handing the data to the drop target under the cursor. The Qt programs install the Qt loop
// (platform/ui/qt); tests and the scripted browser install ScriptedDragService, which plays a drag to a given
// end without a mouse.

#include "platform/com/DataTransfer.h"

#include <memory>

namespace ovra {

class DragService {
public:
    virtual ~DragService() = default;
    // Runs the drag; returns when it has ended. DRAGDROP_S_DROP (with *effect the effect performed, none when
    // nothing took the data), DRAGDROP_S_CANCEL, or a failure such as E_OUTOFMEMORY.
    virtual HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t okEffects, uint32_t* effect) = 0;
    // The cursor's position on the screen.
    [[nodiscard]] virtual POINTL CursorPos() const = 0;
};

// Runs a drag through the installed service. E_POINTER for a missing argument; E_UNEXPECTED in a process
// without a drag service (no display to drag on).
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t okEffects, uint32_t* effect);
// The cursor's screen position; (0, 0) without a drag service.
[[nodiscard]] POINTL GetCursorPos();

// Installs the process-wide service and returns the previous one.
std::shared_ptr<DragService> SetDragService(std::shared_ptr<DragService> service);

} // namespace ovra
