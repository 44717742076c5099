/*
 * Implements global blocks with malloc: each handle points at a size header that is followed by
 * the bytes. Locking is therefore pointer arithmetic, and unlocking does nothing.
 */
#include "platform/com/GlobalMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ovra {

struct GlobalBlock {
    std::size_t size;
    // the bytes follow the header
};

namespace {

std::atomic<bool> g_failing{false};

unsigned char* BytesOf(HGLOBAL block) {
    return reinterpret_cast<unsigned char*>(block) + sizeof(GlobalBlock);
}

} // namespace

HGLOBAL GlobalAlloc(uint32_t, std::size_t bytes) {
    // Rejects sizes whose header-plus-bytes sum would overflow. While the test hook is set, every
    // allocation fails.
    if (g_failing.load() || bytes > SIZE_MAX - sizeof(GlobalBlock))
        return nullptr;
    void* memory = std::malloc(sizeof(GlobalBlock) + bytes);
    if (!memory)
        return nullptr;
    return new (memory) GlobalBlock{bytes};
}

std::size_t GlobalSize(HGLOBAL block) {
    return block ? block->size : 0;
}

void* GlobalLock(HGLOBAL block) {
    return block ? BytesOf(block) : nullptr;
}

void GlobalUnlock(HGLOBAL) {}

void GlobalFree(HGLOBAL block) {
    std::free(block);
}

void SetGlobalAllocFailing(bool failing) {
    g_failing.store(failing);
}

} // namespace ovra
