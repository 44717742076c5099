/*
 * Describes the add-on's type library and adds the class factories of its five classes to a COM
 * server. The two classes that the library lists as coclasses (the automation object and the tool
 * band) get a plain ComObjectFactory, which takes its class name and description from the
 * library's entry. The two explorer bars and the command-bar button each get a TBandFactory with
 * an empty class name, no library id and a fixed description. All three TBandFactory objects share
 * the versionKind function that registration calls. Every factory makes its objects through the
 * creator set for its class id.
 */
#include "browser/server/OvraServer.h"

#include "browser/server/ClassCreators.h"
#include "browser/server/OvraClassIds.h"
#include "browser/server/TBandFactory.h"

namespace ovra {
namespace {

// The coclass of the type library with that class id.
const TypeLibCoClass& CoClass(const CLSID& clsid) {
    // A linear search over the library's coclasses. Only OvraCom and ToolBand are listed, so
    // asking for any other class id reaches the throw below.
    for (const auto& coClass : OvraTypeLib().coClasses)
        if (coClass.clsid == clsid)
            return coClass;
    throw std::logic_error("the type library has no coclass " + GuidToString(clsid));
}

// The automation and typed-object factories take the class name and description from the coclass.
ComPtr<ComObjectFactory> TypedFactory(const ComServer& server, const CLSID& clsid) {
    const auto& coClass = CoClass(clsid);
    return MakeCom<ComObjectFactory>(server, ComClassInfo{clsid, coClass.name, coClass.helpString, LIBID_OvraWebAid},
                                     ClassCreatorFor(clsid));
}

ComPtr<ComObjectFactory> BandFactory(const ComServer& server, const CLSID& clsid, std::string description,
                                     const std::function<int()>& versionKind) {
    // No library id is given because the bars and the button are not coclasses of the type
    // library.
    return MakeCom<TBandFactory>(server, ComClassInfo{clsid, "", std::move(description), std::nullopt},
                                 ClassCreatorFor(clsid), versionKind);
}

} // namespace

const TypeLibInfo& OvraTypeLib() {
    // A function-local static: it is built on the first call and the same reference is answered on
    // every later call. It describes version 1.0 of the library with locale 1033.
    static const TypeLibInfo info{
        LIBID_OvraWebAid,
        "OvraWebAid",
        1,
        0,
        1033,
        "OvraWebAid Library",
        {{IID_IOvraCom, "IOvraCom", "Dispatch interface for OvraCom Object"},
         {IID_IToolBand, "IToolBand", "Interface for OvraToolBand Object"}},
        {{CLASS_OvraCom, "OvraCom", "OvraCom Object"}, {CLASS_ToolBand, "ToolBand", "OvraScribe"}},
    };
    return info;
}

// versionKind is copied into each of the three band factories, so it must stay callable for as
// long as the server lives.
void AddOvraFactories(ComServer& server, std::function<int()> versionKind) {
    server.SetTypeLib(OvraTypeLib());
    server.Add(TypedFactory(server, CLASS_OvraCom));
    server.Add(BandFactory(server, CLSID_LinkingBar, "OvraScribe Linking", versionKind));
    server.Add(BandFactory(server, CLSID_QuickFormsBar, "OvraScribe QuickForms", versionKind));
    server.Add(TypedFactory(server, CLASS_ToolBand));
    server.Add(BandFactory(server, CLSID_ToolButton, "", versionKind));
}

} // namespace ovra
