/*
 * A data object over one format and one medium. QueryGetData and GetData accept only a request
 * whose tymed, clipboard format and aspect all match. Each GetData hands out a fresh copy of the
 * block, so the object keeps its own block until it is destroyed, then wipes and releases it. It
 * refuses SetData, GetDataHere and advise sinks.
 */
#include "browser/dragdrop/TDataObject.h"

#include "browser/dragdrop/GlobalText.h"
#include "browser/dragdrop/TEnumFormatEtc.h"
#include "core/SecureWipe.h"

namespace ovra {

bool FindFormatEtc(const FORMATETC& requested, const FORMATETC& offered) {
    return requested.tymed == offered.tymed && requested.cfFormat == offered.cfFormat &&
           requested.dwAspect == offered.dwAspect;
}

TDataObject::TDataObject(const FORMATETC& format, const STGMEDIUM& medium, int32_t formatCount)
    : FFormatCount(formatCount), FFormatEtc(format), FMedium(medium) {}

TDataObject::~TDataObject() {
    // Only a block the object owns outright (no pUnkForRelease) is wiped before ReleaseStgMedium
    // frees it.
    if (FMedium.tymed == TYMED_HGLOBAL && FMedium.hGlobal && !FMedium.pUnkForRelease) {
        SecureWipe(GlobalLock(FMedium.hGlobal), GlobalSize(FMedium.hGlobal));
        GlobalUnlock(FMedium.hGlobal);
    }
    ReleaseStgMedium(FMedium);
}

HRESULT TDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium)
        return E_INVALIDARG;
    if (!FindFormatEtc(*format, FFormatEtc))
        return DV_E_FORMATETC;
    *medium = STGMEDIUM{};
    medium->tymed = FFormatEtc.tymed;
    if (FFormatEtc.tymed != TYMED_HGLOBAL)
        return DV_E_FORMATETC;
    // The copy belongs to the receiver; pUnkForRelease stays null, so the receiver's
    // ReleaseStgMedium frees that block itself.
    medium->hGlobal = DupGlobalMem(FMedium.hGlobal);
    if (!medium->hGlobal) {
        // With TYMED_NULL, a caller that releases the medium after the failure touches no handle.
        medium->tymed = TYMED_NULL;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT TDataObject::GetDataHere(const FORMATETC*, STGMEDIUM*) {
    return DV_E_FORMATETC;
}

HRESULT TDataObject::QueryGetData(const FORMATETC* format) {
    return format && FindFormatEtc(*format, FFormatEtc) ? S_OK : DV_E_FORMATETC;
}

HRESULT TDataObject::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* out) {
    if (out)
        out->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT TDataObject::SetData(const FORMATETC*, STGMEDIUM*, bool) {
    return E_NOTIMPL;
}

HRESULT TDataObject::EnumFormatEtc(uint32_t direction, IEnumFORMATETC** enumerator) {
    // The out pointer is nulled before any return, so a caller never reads a stale pointer on
    // failure.
    if (enumerator)
        *enumerator = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    // The enumerator yields FFormatEtc at each of FFormatCount positions; DragPayload passes a
    // count of 1.
    return CreateFormatEnumerator(FFormatCount, FFormatEtc, enumerator);
}

HRESULT TDataObject::DAdvise(const FORMATETC*, uint32_t, IAdviseSink*, uint32_t*) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TDataObject::DUnadvise(uint32_t) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TDataObject::EnumDAdvise(IEnumSTATDATA** enumerator) {
    if (enumerator)
        *enumerator = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

} // namespace ovra
