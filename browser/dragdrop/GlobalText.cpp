/*
 * Fills new fixed global blocks for drag media, either from a text or from another block.
 */
#include "browser/dragdrop/GlobalText.h"

#include <cstring>

namespace ovra {

HGLOBAL StringToGlobal(std::string_view text) {
    // The extra byte holds the NUL, so an empty text gives a one-byte block that holds only the
    // NUL.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, text.size() + 1);
    if (!block)
        return nullptr;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
    return block;
}

HGLOBAL DupGlobalMem(HGLOBAL block) {
    const std::size_t size = GlobalSize(block);
    HGLOBAL copy = GlobalAlloc(GMEM_FIXED, size);
    if (!copy)
        return nullptr;
    // Both blocks have the size that GlobalSize reports for the source, and the whole of it is
    // copied.
    std::memcpy(GlobalLock(copy), GlobalLock(block), size);
    GlobalUnlock(block);
    GlobalUnlock(copy);
    return copy;
}

} // namespace ovra
