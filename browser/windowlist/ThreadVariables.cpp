/*
 * Keeps the toolbar form and the saved parent procedure in slots of the current window context,
 * each slot made on its first write. Reading the form never makes its slot, while reading the
 * procedure does, so it returns an empty WindowProc when none was set.
 */
#include "browser/windowlist/ThreadVariables.h"

#include "core/WindowContext.h"

#include <memory>

namespace ovra {
namespace {

struct ToolBandFormSlot {
    TToolBandForm* form = nullptr;
};

struct ParentWndProcSlot {
    WindowProc proc;
};

template <class Slot> Slot& SlotOf(WindowContext& context) {
    if (Slot* slot = context.Slot<Slot>())
        return *slot;
    context.SetSlot(std::make_unique<Slot>());
    return *context.Slot<Slot>();
}

} // namespace

TToolBandForm* ThreadToolBandForm() {
    const auto* slot = CurrentWindowContext().Slot<ToolBandFormSlot>();
    return slot ? slot->form : nullptr;
}

void SetThreadToolBandForm(TToolBandForm* form) {
    SlotOf<ToolBandFormSlot>(CurrentWindowContext()).form = form;
}

const WindowProc& SavedParentWndProc() {
    return SlotOf<ParentWndProcSlot>(CurrentWindowContext()).proc;
}

void SetSavedParentWndProc(WindowProc proc) {
    SlotOf<ParentWndProcSlot>(CurrentWindowContext()).proc = std::move(proc);
}

} // namespace ovra
