/*
 * Frees transfer media and reads CF_TEXT from a data object.
 */
#include "platform/com/DataTransfer.h"

#include <cstring>

namespace ovra {

void ReleaseStgMedium(STGMEDIUM& medium) {
    // When pUnkForRelease is set, releasing that object frees the data and GlobalFree is skipped.
    // Resetting the medium makes a second call do nothing.
    if (medium.pUnkForRelease)
        medium.pUnkForRelease->Release();
    else if (medium.tymed == TYMED_HGLOBAL)
        GlobalFree(medium.hGlobal);
    medium = STGMEDIUM{};
}

std::optional<std::string> ReadTextData(IDataObject* data) {
    if (!data)
        return std::nullopt;
    const FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium;
    if (data->GetData(&format, &medium) != S_OK || medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
        // Frees whatever GetData may have put in the medium before it failed.
        ReleaseStgMedium(medium);
        return std::nullopt;
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
    const std::size_t size = GlobalSize(medium.hGlobal);
    const void* nul = std::memchr(bytes, '\0', size);
    // A 6-byte block "abc\0\0\0" gives "abc"; a block with no NUL is taken whole.
    std::string text(bytes, nul ? static_cast<const char*>(nul) - bytes : size);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(medium);
    return text;
}

} // namespace ovra
