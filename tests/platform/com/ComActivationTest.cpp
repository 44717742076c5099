/*
 * Tests creating objects through the registry. RegisterClass writes a class's InprocServer32
 * library path and, optionally, a ProgID under ClassesRoot. CreateComObject takes a ProgID or a
 * braced class id, finds the library and gets a new object from it, or returns a code and leaves
 * error text for TakeErrorInfoText. CallServerExport runs the test server library's own exports to
 * register, unregister and ask whether it can unload. Classes registered in the process with
 * CoRegisterClassObject win over the registry until they are revoked.
 */
#include "platform/com/ComActivation.h"
#include "platform/com/ComError.h"
#include "platform/com/ComServer.h"
#include "platform/com/Dispatch.h"
#include "platform/registry/Registry.h"
#include "tests/fixtures/TempRoot.h"
#include "tests/platform/com/TestObjects.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace ovra {
namespace {

using test::RecordingSink;

// The classes of the test server library (TestServer.cpp).
constexpr CLSID kGreeterClass = MakeGuid("{6A1F0003-0000-4000-8000-000000000001}");
// The test server leaves kSilentClass without a class name and registers it but does not serve
// kUnservedClass. kOwnClass is only ever registered by the process itself.
constexpr CLSID kSilentClass = MakeGuid("{6A1F0003-0000-4000-8000-000000000002}");
constexpr CLSID kUnservedClass = MakeGuid("{6A1F0003-0000-4000-8000-000000000003}");
constexpr CLSID kOwnClass = MakeGuid("{6A1F0003-0000-4000-8000-000000000010}");

// This is the path of the test server library, given by the OVRA_TEST_SERVER macro.
const std::string kServerPath = OVRA_TEST_SERVER;

void WriteClassesDefault(const std::string& path, const std::string& value) {
    // The value goes in as the unnamed default of the key at path.
    RegKey::Create(RootKey::ClassesRoot, path)->WriteString("", value);
}

// Registers clsid as registration does: its InprocServer32 path and, when given, a ProgID.
void RegisterClass(const CLSID& clsid, const std::string& library, const std::string& progId = {}) {
    WriteClassesDefault("CLSID\\" + GuidToString(clsid) + "\\InprocServer32", library);
    if (!progId.empty())
        WriteClassesDefault(progId + "\\CLSID", GuidToString(clsid));
}

// Runs one of the server library's exports the way the registration program does.
HRESULT CallServerExport(const char* name) {
    // RTLD_NOW resolves every symbol at load time. A library that fails to load, or an export that
    // is missing, both come back as E_FAIL.
    void* library = dlopen(kServerPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return E_FAIL;
    const auto function = reinterpret_cast<HRESULT (*)()>(dlsym(library, name));
    const HRESULT hr = function ? function() : E_FAIL;
    dlclose(library);
    return hr;
}

std::string Greet(const ComPtr<IDispatch>& greeter, const std::string& name) {
    // Calls the object's "Greet" method by name through IDispatch with one string argument and
    // returns the result as text.
    return DispInvokeByName(greeter.Get(), "Greet", DISPATCH_METHOD, {Variant(name)}).ToText();
}

class ComActivationTest : public ::testing::Test {
protected:
    test::TempRoot m_root;
};

TEST_F(ComActivationTest, CreatesByProgIDAndClassIdThroughTheRegistry) {
    RegisterClass(kGreeterClass, kServerPath, "Test.Greeter");
    ComPtr<IDispatch> byProgId;
    // The streamed error text is evaluated, and so taken, only when the assertion fails.
    ASSERT_EQ(CreateComObject("test.GREETER", byProgId), S_OK) << TakeErrorInfoText(); // ProgIDs match without case
    EXPECT_EQ(Greet(byProgId, "Ann"), "Hello, Ann");
    ComPtr<IDispatch> byClassId;
    ASSERT_EQ(CreateComObject(GuidToString(kGreeterClass), byClassId), S_OK);
    EXPECT_FALSE(SameObject(byClassId.Get(), byProgId.Get())); // a new object each time

    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("Test.Greeter", &clsid), S_OK);
    EXPECT_EQ(clsid, kGreeterClass);
}

// DllRegisterServer writes the library path with Apartment threading, the class name, ProgID, type
// library and version. It writes only the InprocServer32 entry for the class without a name.
TEST_F(ComActivationTest, ServerLibraryRegistersAndUnregistersItsClasses) {
    ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK);
    const std::string classKey = "CLSID\\" + GuidToString(kGreeterClass);
    auto server = RegKey::Open(RootKey::ClassesRoot, classKey + "\\InprocServer32");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->ReadString(""), kServerPath);
    EXPECT_EQ(server->ReadString("ThreadingModel"), "Apartment");
    EXPECT_EQ(RegKey::Open(RootKey::ClassesRoot, classKey)->ReadString(""), "Test greeter");
    EXPECT_EQ(RegKey::Open(RootKey::ClassesRoot, classKey + "\\ProgID")->ReadString(""), "TestServer.Greeter");
    EXPECT_EQ(RegKey::Open(RootKey::ClassesRoot, "TestServer.Greeter")->ReadString(""), "Test greeter");
    EXPECT_EQ(RegKey::Open(RootKey::ClassesRoot, classKey + "\\TypeLib")->ReadString(""),
              "{6A1F0003-0000-4000-8000-0000000000FF}");
    EXPECT_EQ(RegKey::Open(RootKey::ClassesRoot, classKey + "\\Version")->ReadString(""), "1.0");
    // A class without a class name has no ProgID and no type library entries.
    const std::string silentKey = "CLSID\\" + GuidToString(kSilentClass);
    EXPECT_TRUE(RegKeyExists(RootKey::ClassesRoot, silentKey + "\\InprocServer32"));
    EXPECT_FALSE(RegKeyExists(RootKey::ClassesRoot, silentKey + "\\ProgID"));
    EXPECT_FALSE(RegKeyExists(RootKey::ClassesRoot, silentKey + "\\TypeLib"));

    // What registration wrote is enough to create the object by its ProgID.
    ComPtr<IDispatch> greeter;
    ASSERT_EQ(CreateComObject("TestServer.Greeter", greeter), S_OK) << TakeErrorInfoText();
    EXPECT_EQ(Greet(greeter, "Bo"), "Hello, Bo");

    // Unregistering removes the whole class keys and the ProgID key, not just their values.
    ASSERT_EQ(CallServerExport("DllUnregisterServer"), S_OK);
    EXPECT_FALSE(RegKeyExists(RootKey::ClassesRoot, classKey));
    EXPECT_FALSE(RegKeyExists(RootKey::ClassesRoot, silentKey));
    EXPECT_FALSE(RegKeyExists(RootKey::ClassesRoot, "TestServer.Greeter"));
}

TEST_F(ComActivationTest, RegistrationThatCannotWriteFails) {
    // RegSetReadOnly makes writes under CLSID fail, and registration reports that as E_FAIL.
    RegSetReadOnly(RootKey::ClassesRoot, "CLSID", true);
    EXPECT_EQ(CallServerExport("DllRegisterServer"), E_FAIL);
    EXPECT_FALSE(RegKeyExists(RootKey::ClassesRoot, "TestServer.Greeter")); // the run ended at the first error
}

TEST_F(ComActivationTest, ServerStaysLoadedWhileItsObjectsLive) {
    RegisterClass(kGreeterClass, kServerPath);
    ComPtr<IDispatch> greeter;
    ASSERT_EQ(CreateComObject(GuidToString(kGreeterClass), greeter), S_OK);
    // Because dlopen of a path that is already loaded returns that same copy, the export sees the
    // live greeter and answers S_FALSE. Once the greeter is released it answers S_OK.
    EXPECT_EQ(CallServerExport("DllCanUnloadNow"), S_FALSE);
    greeter.Reset();
    EXPECT_EQ(CallServerExport("DllCanUnloadNow"), S_OK);
}

TEST_F(ComActivationTest, FailuresGiveTheirCodes) {
    // Each registration leads to a different failure: a library that does not exist, a library
    // without DllGetClassObject, a bare file name, a folder and a text file. Two ProgIDs point at
    // a CLSID value that is not class-id text or not a string.
    const std::string textFile = m_root.WriteFile("not-a-library.so", "plain text");
    RegisterClass(kUnservedClass, kServerPath, "Test.Unserved");
    const CLSID missingFile = MakeGuid("{6A1F0003-0000-4000-8000-000000000021}");
    RegisterClass(missingFile, m_root.Path() + "gone.so", "Test.MissingFile");
    const CLSID plainLibrary = MakeGuid("{6A1F0003-0000-4000-8000-000000000022}");
    RegisterClass(plainLibrary, OVRA_TEST_PLAIN, "Test.Plain");
    const CLSID relativePath = MakeGuid("{6A1F0003-0000-4000-8000-000000000023}");
    RegisterClass(relativePath, "libcom_test_server.so", "Test.Relative");
    const CLSID folder = MakeGuid("{6A1F0003-0000-4000-8000-000000000024}");
    RegisterClass(folder, m_root.Path(), "Test.Folder");
    const CLSID notLibrary = MakeGuid("{6A1F0003-0000-4000-8000-000000000025}");
    RegisterClass(notLibrary, textFile, "Test.TextFile");
    WriteClassesDefault("Test.BadClsid\\CLSID", "not a class id");
    RegKey::Create(RootKey::ClassesRoot, "Test.NumberClsid\\CLSID")->WriteInteger("", 5);

    const struct {
        const char* name;
        HRESULT expected;
    } cases[] = {
        {"Test.Unserved", CLASS_E_CLASSNOTAVAILABLE},                    // the library does not serve that class
        {"{6A1F0003-0000-4000-8000-0000000000EE}", REGDB_E_CLASSNOTREG}, // a class nobody registered
        {"Test.MissingFile", CO_E_DLLNOTFOUND},
        {"Test.Plain", CO_E_ERRORINDLL},     // no DllGetClassObject
        {"Test.Relative", CO_E_DLLNOTFOUND}, // never searched for on the loader's paths
        {"Test.Folder", CO_E_DLLNOTFOUND},
        {"Test.TextFile", CO_E_DLLNOTFOUND},
        {"Test.Nothing", CO_E_CLASSSTRING}, // unknown ProgID
        {"Test.BadClsid", CO_E_CLASSSTRING},
        {"Test.NumberClsid", CO_E_CLASSSTRING},
        {"", CO_E_CLASSSTRING},
        {"CLSID\\{6A1F0003-0000-4000-8000-000000000003}", CO_E_CLASSSTRING}, // no walking into other keys
    };
    // Every failure must leave the out pointer empty and set error text. Taking the text each time
    // keeps it from carrying into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IDispatch> object;
        EXPECT_EQ(CreateComObject(c.name, object), c.expected);
        EXPECT_FALSE(object);
        EXPECT_FALSE(TakeErrorInfoText().empty());
    }
    // The message names what failed and on what.
    ComPtr<IDispatch> object;
    (void)CreateComObject("Test.Plain", object);
    // The message gives the class id in braces, then the library path in quotes and what it lacks.
    EXPECT_EQ(TakeErrorInfoText(), "class {6A1F0003-0000-4000-8000-000000000022}: the library '" +
                                       std::string(OVRA_TEST_PLAIN) + "' has no DllGetClassObject");
}

TEST_F(ComActivationTest, ProcessOwnClassesComeFirstUntilRevoked) {
    // The registry names the test server for this class; the process's own registration wins over it.
    RegisterClass(kGreeterClass, kServerPath, "Test.Greeter");
    // The returned cookie is what CoRevokeClassObject takes. "Own.Sink" is a ProgID known only
    // while this registration lasts, which is why it fails with CO_E_CLASSSTRING after the revoke.
    const uint32_t cookie =
        CoRegisterClassObject(kGreeterClass, MakeCom<ClassFactory>(CreatorOf<RecordingSink>()), "Own.Sink");
    ComPtr<IDispatch> own;
    ASSERT_EQ(CreateComObject("Test.Greeter", own), S_OK);
    // E_NOTIMPL from GetIDsOfNames marks this object as one built by the process's own factory
    // rather than the server's greeter, which is called by name.
    EXPECT_EQ(own->GetIDsOfNames({}, {}), E_NOTIMPL) << "not the recording sink";
    EXPECT_EQ(CreateComObject("own.sink", own), S_OK);
    EXPECT_EQ(own->GetIDsOfNames({}, {}), E_NOTIMPL);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    // A second revoke of the same cookie gives E_INVALIDARG. After the revoke, "Test.Greeter"
    // again reaches the registry's library.
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    EXPECT_EQ(CreateComObject("Own.Sink", own), CO_E_CLASSSTRING);
    ASSERT_EQ(CreateComObject("Test.Greeter", own), S_OK);
    EXPECT_EQ(Greet(own, "Cy"), "Hello, Cy");

    // Null out pointers and aggregation are refused.
    const uint32_t second = CoRegisterClassObject(kOwnClass, MakeCom<ClassFactory>(CreatorOf<RecordingSink>()));
    // Each of these calls refuses a null out pointer with E_POINTER.
    EXPECT_EQ(CoCreateInstance(kOwnClass, nullptr, IDispatch::kIid, nullptr), E_POINTER);
    EXPECT_EQ(CoGetClassObject(kOwnClass, IClassFactory::kIid, nullptr), E_POINTER);
    EXPECT_EQ(CLSIDFromProgID("x", nullptr), E_POINTER);
    void* object = nullptr;
    // Passing own as the outer object asks for aggregation, which the factory refuses.
    EXPECT_EQ(CoCreateInstance(kOwnClass, own.Get(), IDispatch::kIid, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoRevokeClassObject(second), S_OK);
}

} // namespace
} // namespace ovra
