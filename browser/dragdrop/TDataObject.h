#pragma once
// TDataObject: the data object of a drag: it offers one format and owns the medium that holds the data, whose
// global block is freed (and wiped, as it may hold a password) with the object. A receiver gets its own copy
// of the block.

#include "platform/com/ComObject.h"
#include "platform/com/DataTransfer.h"

namespace ovra {

// True when the requested format is the offered one: the same tymed (exactly, not as bits), clipboard format
// and aspect; lindex and ptd are not compared.
[[nodiscard]] bool FindFormatEtc(const FORMATETC& requested, const FORMATETC& offered);

class TDataObject final : public ComObject<IDataObject> {
public:
    // Takes ownership of the medium's block.
    TDataObject(const FORMATETC& format, const STGMEDIUM& medium, int32_t formatCount);
    ~TDataObject() override;

    // A matched HGLOBAL format: a copy of the block that the receiver owns (E_OUTOFMEMORY when it cannot be
    // made). Anything else: DV_E_FORMATETC.
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(const FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) override;
    HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) override;
    HRESULT EnumFormatEtc(uint32_t direction, IEnumFORMATETC** enumerator) override;
    HRESULT DAdvise(const FORMATETC* format, uint32_t advf, IAdviseSink* sink, uint32_t* connection) override;
    HRESULT DUnadvise(uint32_t connection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) override;

private:
    int32_t FFormatCount;
    FORMATETC FFormatEtc;
    STGMEDIUM FMedium;
};

} // namespace ovra
