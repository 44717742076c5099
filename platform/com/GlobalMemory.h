#pragma once
// Global memory blocks: the byte blocks that carry data between the two sides of a drag. A block has a fixed
// size and is owned by whoever holds its handle until GlobalFree; locking gives the address of its bytes.

#include <cstddef>
#include <cstdint>

namespace ovra {

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

// Fixed blocks only: the handle's bytes never move.
inline constexpr uint32_t GMEM_FIXED = 0;

// A new block of `bytes` bytes (zero allowed), contents undefined; null when memory cannot be had.
[[nodiscard]] HGLOBAL GlobalAlloc(uint32_t flags, std::size_t bytes);
// The block's size; 0 for a null handle.
[[nodiscard]] std::size_t GlobalSize(HGLOBAL block);
// The address of the block's bytes (null for a null handle); GlobalUnlock ends the use.
[[nodiscard]] void* GlobalLock(HGLOBAL block);
void GlobalUnlock(HGLOBAL block);
// Frees the block (a null handle is ignored).
void GlobalFree(HGLOBAL block);

// Test hook: while set, every GlobalAlloc fails as if memory had run out.
void SetGlobalAllocFailing(bool failing);

} // namespace ovra
