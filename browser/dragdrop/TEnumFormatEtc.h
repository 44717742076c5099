#pragma once
// TEnumFormatEtc: the format enumerator of a drag's data object; every one of its positions yields the same
// format.

#include "platform/com/ComObject.h"
#include "platform/com/DataTransfer.h"

namespace ovra {

class TEnumFormatEtc final : public ComObject<IEnumFORMATETC> {
public:
    TEnumFormatEtc(const FORMATETC& format, int32_t count, int32_t index = 0);

    // Copies the format into rgelt[0], rgelt[1]... while fewer than celt were copied and positions are left;
    // S_OK when celt were copied, else S_FALSE.
    HRESULT Next(uint32_t celt, FORMATETC* rgelt, uint32_t* pceltFetched) override;
    // S_FALSE, at the end, when fewer than celt positions were left.
    HRESULT Skip(uint32_t celt) override;
    HRESULT Reset() override;
    // A new enumerator at the same position.
    HRESULT Clone(IEnumFORMATETC** enumerator) override;

private:
    int32_t FIndex;
    int32_t FCount;
    FORMATETC FFormatEtc;
};

// E_INVALIDARG when count is 0 or enumerator is null; else a new enumerator over `count` positions of the
// format through *enumerator (S_OK), or E_OUTOFMEMORY when it cannot be made.
HRESULT CreateFormatEnumerator(int32_t count, const FORMATETC& format, IEnumFORMATETC** enumerator);

} // namespace ovra
