#pragma once
// The interfaces between the browser and the objects it hosts in its window: tool bands, explorer bars and
// command-bar buttons (the add-on implements them; the host calls them), and the site the host gives them.

#include "platform/com/DataTransfer.h" // POINTL
#include "platform/com/IUnknown.h"
#include "platform/com/PointL.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>

namespace ovra {

// A window-holding object: the band site (its window is the band's parent) and the band itself.
struct IOleWindow : IUnknown {
    static constexpr IID kIid = MakeGuid("{00000114-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT GetWindow(HWND* wnd) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;
};

struct IDockingWindow : IOleWindow {
    static constexpr IID kIid = MakeGuid("{012DD920-7B26-11D0-8CA9-00A0C92DBFE8}");
    using Base = IOleWindow;
    virtual HRESULT ShowDW(bool show) = 0;
    virtual HRESULT CloseDW(uint32_t reserved) = 0;
    virtual HRESULT ResizeBorderDW(const void* border, IUnknown* site, bool reserved) = 0;
};

inline constexpr uint32_t DBIM_MINSIZE = 0x1;
inline constexpr uint32_t DBIM_MAXSIZE = 0x2;
inline constexpr uint32_t DBIM_INTEGRAL = 0x4;
inline constexpr uint32_t DBIM_ACTUAL = 0x8;
inline constexpr uint32_t DBIM_TITLE = 0x10;
inline constexpr uint32_t DBIM_MODEFLAGS = 0x20;
inline constexpr uint32_t DBIM_BKCOLOR = 0x40;
inline constexpr uint32_t DBIMF_VARIABLEHEIGHT = 0x8;
inline constexpr uint32_t DBIMF_USECHEVRON = 0x80;
inline constexpr uint32_t DBIMF_BREAK = 0x100;

// What a band tells about its size; the band clears the bits of dwMask it does not answer.
struct DESKBANDINFO {
    uint32_t dwMask = 0;
    POINTL ptMinSize;
    POINTL ptMaxSize;
    POINTL ptIntegral;
    POINTL ptActual;
    std::u16string wszTitle;
    uint32_t dwModeFlags = 0;
    uint32_t crBkgnd = 0;
};

struct IDeskBand : IDockingWindow {
    static constexpr IID kIid = MakeGuid("{EB0FE172-1A3A-11D0-89B3-00A0C90A90AC}");
    using Base = IDockingWindow;
    virtual HRESULT GetBandInfo(uint32_t bandId, uint32_t viewMode, DESKBANDINFO* info) = 0;
};

// The object the host gives its site to, and asks for it back.
struct IObjectWithSite : IUnknown {
    static constexpr IID kIid = MakeGuid("{FC4801A3-2BA9-11CF-A229-00AA003D7352}");
    using Base = IUnknown;
    virtual HRESULT SetSite(IUnknown* site) = 0;
    virtual HRESULT GetSite(const IID& iid, void** site) = 0;
};

// The band site's side of keyboard focus.
struct IInputObjectSite : IUnknown {
    static constexpr IID kIid = MakeGuid("{F1DB8392-7331-11D0-8C99-00A0C92DBFE8}");
    using Base = IUnknown;
    virtual HRESULT OnFocusChangeIS(IUnknown* object, bool setFocus) = 0;
};

// A message as the host hands it to a band's TranslateAcceleratorIO.
struct MSG {
    HWND hwnd = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The band's side of keyboard focus.
struct IInputObject : IUnknown {
    static constexpr IID kIid = MakeGuid("{68284FAA-6A48-11D0-8C78-00C04FD918B4}");
    using Base = IUnknown;
    virtual HRESULT UIActivateIO(bool activate, const MSG* msg) = 0;
    virtual HRESULT HasFocusIO() = 0;
    virtual HRESULT TranslateAcceleratorIO(const MSG* msg) = 0;
};

// Persistence of a band: the host asks its class id; the add-on's bands keep no state.
struct IPersist : IUnknown {
    static constexpr IID kIid = MakeGuid("{0000010C-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
};

struct IStream; // never handed over: the host keeps no band state

struct IPersistStream : IPersist {
    static constexpr IID kIid = MakeGuid("{00000109-0000-0000-C000-000000000046}");
    using Base = IPersist;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
};

struct IPersistStreamInit : IPersist {
    static constexpr IID kIid = MakeGuid("{7FD52380-4E07-101B-AE2D-08002B2EC713}");
    using Base = IPersist;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
    virtual HRESULT InitNew() = 0;
};

// Registry ids under which the add-on's hosted objects are found.
inline constexpr GUID CATID_DeskBand = MakeGuid("{00021492-0000-0000-C000-000000000046}");
inline constexpr GUID CATID_InfoBand = MakeGuid("{00021493-0000-0000-C000-000000000046}"); // vertical bar
inline constexpr GUID CATID_CommBand = MakeGuid("{00021494-0000-0000-C000-000000000046}"); // horizontal bar
// The button kind of a command-bar extension that runs a COM object.
inline constexpr GUID CLSID_ComButtonExtension = MakeGuid("{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}");

} // namespace ovra
