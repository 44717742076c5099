/*
 * Keeps one process-wide string behind a mutex; each read returns a copy, taken under the lock.
 */
#include "browser/dragdrop/DraggedKey.h"

#include <mutex>

namespace ovra {
namespace {

std::mutex g_mutex;
std::string g_key;

} // namespace

std::string DraggedKey() {
    std::lock_guard lock(g_mutex);
    return g_key;
}

void SetDraggedKey(std::string key) {
    std::lock_guard lock(g_mutex);
    g_key = std::move(key);
}

} // namespace ovra
