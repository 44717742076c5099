// A small server library for the activation tests: it serves one scriptable class with a ProgID and one
// without, and exports the four library functions the way the add-on does.

#include "platform/com/ComActivation.h"
#include "platform/com/ComServer.h"
#include "platform/com/DispatchObject.h"

// Declared before Server() so that its address can be used there to find this library's own path.
extern "C" ovra::HRESULT DllGetClassObject(const ovra::CLSID& clsid, const ovra::IID& iid, void** object);

namespace ovra::test {
namespace {

constexpr CLSID kGreeterClass = MakeGuid("{6A1F0003-0000-4000-8000-000000000001}");
constexpr CLSID kSilentClass = MakeGuid("{6A1F0003-0000-4000-8000-000000000002}");
constexpr GUID kTypeLib = MakeGuid("{6A1F0003-0000-4000-8000-0000000000FF}");

class Greeter final : public DispatchObject<> {
public:
    Greeter() {
        Members().AddMethod(201, "Greet", 1,
                            [](const DispatchTable::Args& a) { return Variant("Hello, " + a[0].ToText()); });
    }
};

ComServer& Server() {
    // Function-local statics, so the server is built on the first call through any of the four
    // exports. Taking the address of an exported function here lets ModulePathOf return the path
    // of this library.
    static ComServer server("TestServer", ModulePathOf(reinterpret_cast<const void*>(&DllGetClassObject)));
    // Runs once, right after the server exists, so both factories are added before any request
    // reaches them.
    static const bool filled = [] {
        server.Add(MakeCom<ComObjectFactory>(server, ComClassInfo{kGreeterClass, "Greeter", "Test greeter", kTypeLib},
                                             CreatorOf<Greeter>()));
        // An empty ProgID and no type library give the class that has no ProgID.
        server.Add(MakeCom<ComObjectFactory>(server, ComClassInfo{kSilentClass, "", "Test silent", std::nullopt},
                                             CreatorOf<Greeter>()));
        return true;
    }();
    (void)filled;
    return server;
}

} // namespace
} // namespace ovra::test

using ovra::test::Server;

// Each export only forwards to the shared server.
extern "C" ovra::HRESULT DllGetClassObject(const ovra::CLSID& clsid, const ovra::IID& iid, void** object) {
    return Server().GetClassObject(clsid, iid, object);
}

extern "C" ovra::HRESULT DllCanUnloadNow() {
    return Server().CanUnloadNow();
}

extern "C" ovra::HRESULT DllRegisterServer() {
    return Server().RegisterServer();
}

extern "C" ovra::HRESULT DllUnregisterServer() {
    return Server().UnregisterServer();
}
