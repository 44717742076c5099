/*
 * Keeps this module's atomic counts of live counted objects and of server locks, which the unload
 * check reads.
 */
#include "platform/com/ComObject.h"

namespace ovra {
namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

} // namespace

long ModuleObjectCount() {
    return g_objects.load();
}

long ModuleLockCount() {
    return g_locks.load();
}

void LockModule(bool lock) {
    g_locks += lock ? 1 : -1;
}

namespace detail {
// ComObject's constructor passes true and its destructor false, only for objects counted against
// the module.
void CountObject(bool alive) {
    g_objects += alive ? 1 : -1;
}
} // namespace detail

} // namespace ovra
