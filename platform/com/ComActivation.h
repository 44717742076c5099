#pragma once
// Creating objects by class id or ProgID, as the platform's object activation does: first the classes this
// process registered for itself, then the registry as registration wrote it:
//   HKEY_CLASSES_ROOT\<ProgID>\CLSID            (default) = "{class id}"
//   HKEY_CLASSES_ROOT\CLSID\{class id}\InprocServer32   (default) = the server library's path
// The library is loaded once per process (never unloaded) and asked through its exported DllGetClassObject.
// Only an absolute path to a regular file is loaded: the registry text decides which code runs.
//
// The class table belongs to the module that links this code. A program that loads a library which links it
// too, and wants that library to see the program's own classes, exports its symbols (CMake ENABLE_EXPORTS):
// the library then shares the program's table, and with it the program's module counts.

#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ovra {

// The export every server library carries:
//   extern "C" HRESULT DllGetClassObject(const ovra::CLSID& clsid, const ovra::IID& iid, void** object);
// It answers the factory of clsid asked for iid, or CLASS_E_CLASSNOTAVAILABLE.
using DllGetClassObjectFunc = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
inline constexpr const char* kDllGetClassObjectName = "DllGetClassObject";

// Registers a factory of this process for clsid (and, when progId is not empty, for that ProgID, matched
// without case). A later registration of the same class id wins until it is revoked. Returns the cookie
// for CoRevokeClassObject (never 0).
uint32_t CoRegisterClassObject(const CLSID& clsid, ComPtr<IClassFactory> factory, std::string progId = {});
// E_INVALIDARG for an unknown cookie.
HRESULT CoRevokeClassObject(uint32_t cookie);

// The class id of a ProgID: the process's own classes first, then the registry. CO_E_CLASSSTRING when the
// ProgID is unknown or its CLSID value is no class id.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);

// The class's factory asked for iid. REGDB_E_CLASSNOTREG when the class is neither the process's own nor
// registered with an InprocServer32 path; CO_E_DLLNOTFOUND when that path is not an absolute path to a
// regular file or the library cannot be loaded; CO_E_ERRORINDLL when it lacks DllGetClassObject; else what
// DllGetClassObject answers (CLASS_E_CLASSNOTAVAILABLE for a class it does not serve). A failure leaves a
// message naming the class and the library as the thread's error-info text.
HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object);

// A new object of the class, asked for iid (CoGetClassObject, then CreateInstance).
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object);

// A new object named by a ProgID ("OvraWebAid.OvraCom") or by a class id in braces, asked for I.
template <class I> HRESULT CreateComObject(std::string_view progIdOrClassId, ComPtr<I>& object) {
    object.Reset();
    CLSID clsid;
    if (const auto parsed = GuidFromString(progIdOrClassId)) {
        clsid = *parsed;
    } else if (const HRESULT hr = CLSIDFromProgID(progIdOrClassId, &clsid); Failed(hr)) {
        return hr;
    }
    return CoCreateInstance(clsid, nullptr, I::kIid, object.PutVoid());
}

} // namespace ovra
