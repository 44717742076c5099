/*
 * Keeps the two highlight colours in one process-wide record guarded by a mutex. It keeps a focus
 * record and an automatic-fill flag in slots of the current window's context, each created on
 * first use. AutomaticFillScope sets that flag for its lifetime.
 */
#include "engine/PageFillState.h"

#include "core/ColorRoutines.h"
#include "core/Settings.h"
#include "core/WindowContext.h"

#include <memory>
#include <mutex>

namespace ovra {

namespace {

struct FieldColors {
    // Each getter copies its string under the lock, so a reader never sees one half-assigned while
    // SetFieldColors runs.
    std::mutex lock;
    std::string filled;
    std::string linked;
};

FieldColors& Colors() {
    // Built on the first call; the language makes this initialisation thread-safe.
    static FieldColors colors;
    return colors;
}

} // namespace

std::string FilledFieldColor() {
    const std::lock_guard guard(Colors().lock);
    return Colors().filled;
}

std::string LinkedFieldColor() {
    const std::lock_guard guard(Colors().lock);
    return Colors().linked;
}

void SetFieldColors(std::string filled, std::string linked) {
    const std::lock_guard guard(Colors().lock);
    Colors().filled = std::move(filled);
    Colors().linked = std::move(linked);
}

void LoadFieldColors() {
    SetFieldColors(ColorToHtml(static_cast<ColorValue>(RegReadInteger("Filled Field", kSectionColor))),
                   ColorToHtml(static_cast<ColorValue>(RegReadInteger("Linked Field", kSectionColor))));
}

FocusRecord& CurrentFocus() {
    WindowContext& context = CurrentWindowContext();
    // A window's first call creates the record, and its later calls return that same record.
    if (!context.Slot<FocusRecord>())
        context.SetSlot(std::make_unique<FocusRecord>());
    return *context.Slot<FocusRecord>();
}

namespace {

struct AutomaticFill {
    bool underWay = false;
};

AutomaticFill& CurrentAutomaticFill() {
    WindowContext& context = CurrentWindowContext();
    if (!context.Slot<AutomaticFill>())
        context.SetSlot(std::make_unique<AutomaticFill>());
    return *context.Slot<AutomaticFill>();
}

} // namespace

// The earlier value is saved before the flag is set, so when an inner scope ends, an outer scope's
// fill is still marked under way.
AutomaticFillScope::AutomaticFillScope() : m_previous(CurrentAutomaticFill().underWay) {
    CurrentAutomaticFill().underWay = true;
}

AutomaticFillScope::~AutomaticFillScope() {
    CurrentAutomaticFill().underWay = m_previous;
}

bool AutomaticFillUnderWay() {
    return CurrentAutomaticFill().underWay;
}

} // namespace ovra
