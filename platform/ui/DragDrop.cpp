/*
 * Holds the process-wide DragService behind a mutex; DoDragDrop and GetCursorPos copy it under the
 * lock and call it unlocked, so a service replaced during a drag stays alive until the drag
 * returns.
 */
#include "platform/ui/DragDrop.h"

#include <mutex>

namespace ovra {
namespace {

std::mutex g_serviceMutex;
std::shared_ptr<DragService> g_service;

std::shared_ptr<DragService> Service() {
    std::lock_guard lock(g_serviceMutex);
    return g_service;
}

} // namespace

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t okEffects, uint32_t* effect) {
    if (!data || !source || !effect)
        return E_POINTER;
    *effect = DROPEFFECT_NONE;
    const auto service = Service();
    return service ? service->DoDragDrop(data, source, okEffects, effect) : E_UNEXPECTED;
}

POINTL GetCursorPos() {
    const auto service = Service();
    // Without a service the value-initialised POINTL gives (0, 0).
    return service ? service->CursorPos() : POINTL{};
}

std::shared_ptr<DragService> SetDragService(std::shared_ptr<DragService> service) {
    std::lock_guard lock(g_serviceMutex);
    std::swap(g_service, service);
    return service;
}

} // namespace ovra
