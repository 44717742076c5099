#pragma once
// The data-transfer interfaces of drag and drop: formats (FORMATETC), the medium that carries the data
// (STGMEDIUM, here always a global memory block), the data object that offers them, its format enumerator,
// and the drop source and drop target that the drag loop talks to.

#include "platform/com/GlobalMemory.h"
#include "platform/com/IUnknown.h"
#include "platform/com/PointL.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ovra {

using CLIPFORMAT = uint16_t;
// Single-byte text ending in a NUL.
inline constexpr CLIPFORMAT CF_TEXT = 1;

inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t DVASPECT_THUMBNAIL = 2;
inline constexpr uint32_t DVASPECT_ICON = 4;

inline constexpr uint32_t TYMED_NULL = 0;
inline constexpr uint32_t TYMED_HGLOBAL = 1;
inline constexpr uint32_t TYMED_FILE = 2;
inline constexpr uint32_t TYMED_ISTREAM = 4;

inline constexpr uint32_t DATADIR_GET = 1;
inline constexpr uint32_t DATADIR_SET = 2;

inline constexpr uint32_t DROPEFFECT_NONE = 0;
inline constexpr uint32_t DROPEFFECT_COPY = 1;
inline constexpr uint32_t DROPEFFECT_MOVE = 2;
inline constexpr uint32_t DROPEFFECT_LINK = 4;

// Key and mouse-button state of a drag.
inline constexpr uint32_t MK_LBUTTON = 0x01;
inline constexpr uint32_t MK_RBUTTON = 0x02;
inline constexpr uint32_t MK_SHIFT = 0x04;
inline constexpr uint32_t MK_CONTROL = 0x08;
inline constexpr uint32_t MK_MBUTTON = 0x10;

inline constexpr HRESULT DV_E_FORMATETC = detail::Code(0x80040064);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = detail::Code(0x80040003);
inline constexpr HRESULT DRAGDROP_S_DROP = detail::Code(0x00040100);
inline constexpr HRESULT DRAGDROP_S_CANCEL = detail::Code(0x00040101);
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = detail::Code(0x00040102);

// A target device description; never used by the system, only passed as none.
struct DVTARGETDEVICE;
struct IAdviseSink;
struct IEnumSTATDATA;

struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;
    uint32_t dwAspect = DVASPECT_CONTENT;
    int32_t lindex = -1;
    uint32_t tymed = TYMED_NULL;
};

// The data of one format. With TYMED_HGLOBAL the block belongs to whoever holds the medium, unless
// pUnkForRelease is set (then releasing that object frees it).
struct STGMEDIUM {
    uint32_t tymed = TYMED_NULL;
    HGLOBAL hGlobal = nullptr;
    IUnknown* pUnkForRelease = nullptr;
};

// Frees what a medium holds and empties it.
void ReleaseStgMedium(STGMEDIUM& medium);

struct IEnumFORMATETC : IUnknown {
    static constexpr IID kIid = MakeGuid("{00000103-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT Next(uint32_t celt, FORMATETC* rgelt, uint32_t* pceltFetched) = 0;
    virtual HRESULT Skip(uint32_t celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** enumerator) = 0;

protected:
    ~IEnumFORMATETC() = default;
};

struct IDataObject : IUnknown {
    static constexpr IID kIid = MakeGuid("{0000010E-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) = 0;
    virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
    virtual HRESULT EnumFormatEtc(uint32_t direction, IEnumFORMATETC** enumerator) = 0;
    virtual HRESULT DAdvise(const FORMATETC* format, uint32_t advf, IAdviseSink* sink, uint32_t* connection) = 0;
    virtual HRESULT DUnadvise(uint32_t connection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) = 0;

protected:
    ~IDataObject() = default;
};

// The side that started the drag: asked whether to go on and told the effect the cursor is over.
struct IDropSource : IUnknown {
    static constexpr IID kIid = MakeGuid("{00000121-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    // S_OK to go on, DRAGDROP_S_DROP to drop here, DRAGDROP_S_CANCEL to end without a drop.
    virtual HRESULT QueryContinueDrag(bool escapePressed, uint32_t keyState) = 0;
    // DRAGDROP_S_USEDEFAULTCURSORS lets the drag loop show its standard cursors.
    virtual HRESULT GiveFeedback(uint32_t effect) = 0;

protected:
    ~IDropSource() = default;
};

// A window that takes drops. *effect comes in as the effects the source allows and goes out as the one the
// target would perform (DROPEFFECT_NONE: refused).
struct IDropTarget : IUnknown {
    static constexpr IID kIid = MakeGuid("{00000122-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT DragEnter(IDataObject* data, uint32_t keyState, POINTL point, uint32_t* effect) = 0;
    virtual HRESULT DragOver(uint32_t keyState, POINTL point, uint32_t* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, uint32_t keyState, POINTL point, uint32_t* effect) = 0;

protected:
    ~IDropTarget() = default;
};

// The text a data object offers as CF_TEXT in a global block (up to its first NUL, or the whole block when it
// has none); nullopt when it offers none.
[[nodiscard]] std::optional<std::string> ReadTextData(IDataObject* data);

} // namespace ovra
