/*
 * Enumerates FCount copies of one format, with FIndex as the cursor. Next and Skip move the cursor
 * forward and Reset puts it back to 0. Clone copies the cursor, and CreateFormatEnumerator builds
 * the first enumerator and takes its reference for the caller.
 */
#include "browser/dragdrop/TEnumFormatEtc.h"

#include <new>

namespace ovra {

TEnumFormatEtc::TEnumFormatEtc(const FORMATETC& format, int32_t count, int32_t index)
    : FIndex(index), FCount(count), FFormatEtc(format) {}

HRESULT TEnumFormatEtc::Next(uint32_t celt, FORMATETC* rgelt, uint32_t* pceltFetched) {
    uint32_t fetched = 0;
    if (rgelt) {
        // Example: with celt 3 and FCount 1 at index 0, one format is copied, fetched ends at 1,
        // and the call returns S_FALSE.
        while (fetched < celt && FIndex < FCount) {
            rgelt[fetched++] = FFormatEtc;
            ++FIndex;
        }
    }
    if (pceltFetched)
        *pceltFetched = fetched;
    // A null rgelt copies nothing, so any celt above 0 gives S_FALSE.
    return fetched == celt ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(uint32_t celt) {
    // FCount - FIndex is the number of positions left; a larger celt leaves the cursor at the end.
    if (celt <= static_cast<uint32_t>(FCount - FIndex)) {
        FIndex += static_cast<int32_t>(celt);
        return S_OK;
    }
    FIndex = FCount;
    return S_FALSE;
}

HRESULT TEnumFormatEtc::Reset() {
    FIndex = 0;
    return S_OK;
}

HRESULT TEnumFormatEtc::Clone(IEnumFORMATETC** enumerator) {
    if (!enumerator)
        return E_INVALIDARG;
    auto* clone = new (std::nothrow) TEnumFormatEtc(FFormatEtc, FCount, FIndex);
    *enumerator = clone;
    if (!clone)
        return E_OUTOFMEMORY;
    // The reference handed out through *enumerator is taken here.
    clone->AddRef();
    return S_OK;
}

HRESULT CreateFormatEnumerator(int32_t count, const FORMATETC& format, IEnumFORMATETC** enumerator) {
    if (count <= 0 || !enumerator)
        return E_INVALIDARG;
    auto* created = new (std::nothrow) TEnumFormatEtc(format, count);
    *enumerator = created;
    if (!created)
        return E_OUTOFMEMORY;
    created->AddRef();
    return S_OK;
}

} // namespace ovra
