/*
 * Turns an HRESULT into text for messages. The eight-digit hex form always appears, followed by
 * the code's name when the table below lists it.
 */
#include "platform/com/HResult.h"

#include "platform/com/DataTransfer.h"

#include <cstdio>

namespace ovra {
namespace {

struct NamedCode {
    HRESULT code;
    const char* name;
};

// Searched linearly: a code missing from this table prints as hex alone, so a code that should be
// shown by name must be added here.
constexpr NamedCode kNames[] = {
    {S_OK, "S_OK"},
    {S_FALSE, "S_FALSE"},
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_POINTER, "E_POINTER"},
    {E_FAIL, "E_FAIL"},
    {E_UNEXPECTED, "E_UNEXPECTED"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
    {CONNECT_E_NOCONNECTION, "CONNECT_E_NOCONNECTION"},
    {CONNECT_E_CANNOTCONNECT, "CONNECT_E_CANNOTCONNECT"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
    {CO_E_CLASSSTRING, "CO_E_CLASSSTRING"},
    {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND"},
    {CO_E_ERRORINDLL, "CO_E_ERRORINDLL"},
    {DV_E_FORMATETC, "DV_E_FORMATETC"},
    {OLE_E_ADVISENOTSUPPORTED, "OLE_E_ADVISENOTSUPPORTED"},
    {DRAGDROP_S_DROP, "DRAGDROP_S_DROP"},
    {DRAGDROP_S_CANCEL, "DRAGDROP_S_CANCEL"},
};

} // namespace

std::string HResultText(HRESULT hr) {
    char hex[16];
    // The cast to unsigned makes failures print as 0x80004005 instead of a negative number. The 16
    // bytes hold "0x", 8 digits and the null.
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(hr));
    for (const auto& named : kNames)
        if (named.code == hr)
            return std::string(hex) + " (" + named.name + ")";
    return hex;
}

} // namespace ovra
