#pragma once
// Global blocks made for a drag: a text with its terminating NUL, and a copy of a block for a receiver.

#include "platform/com/GlobalMemory.h"

#include <string_view>

namespace ovra {

// A new fixed block of length + 1 bytes: the text and a NUL. Null when memory cannot be had.
[[nodiscard]] HGLOBAL StringToGlobal(std::string_view text);
// A new fixed block of the same size holding a copy of the bytes. Null when memory cannot be had.
[[nodiscard]] HGLOBAL DupGlobalMem(HGLOBAL block);

} // namespace ovra
