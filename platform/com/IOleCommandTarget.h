#pragma once
// IOleCommandTarget: numbered commands sent to an object (a document's print preview, the command-bar
// button's click) and the query of their state.

#include "platform/com/IUnknown.h"

#include <cstdint>
#include <string>

namespace ovra {

class Variant;

inline constexpr uint32_t OLECMDID_PRINTPREVIEW = 7;
inline constexpr uint32_t OLECMDEXECOPT_PROMPTUSER = 1;
inline constexpr uint32_t OLECMDF_SUPPORTED = 0x1;
inline constexpr uint32_t OLECMDF_ENABLED = 0x2;

// The answer of a command target to a command or group it does not know.
inline constexpr HRESULT OLECMDERR_E_NOTSUPPORTED = static_cast<HRESULT>(0x80040100);

struct OLECMD {
    uint32_t cmdID = 0;
    uint32_t cmdf = 0; // OLECMDF_ flags, written by QueryStatus
};

struct OLECMDTEXT {
    std::string text;
};

struct IOleCommandTarget : IUnknown {
    static constexpr IID kIid = MakeGuid("{B722BCCB-4E68-101B-A2BC-00AA00404770}");
    using Base = IUnknown;

    // The state of cmdCount commands of group (nullptr: the standard group) written into commands[i].cmdf;
    // cmdText may be null.
    virtual HRESULT QueryStatus(const GUID* group, uint32_t cmdCount, OLECMD* commands, OLECMDTEXT* cmdText) = 0;
    // Runs command cmdId of group with its option; in and out may be null.
    virtual HRESULT Exec(const GUID* group, uint32_t cmdId, uint32_t cmdExecOpt, const Variant* in, Variant* out) = 0;
};

} // namespace ovra
