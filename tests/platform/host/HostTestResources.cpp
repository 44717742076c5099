// A library with one page resource, HTML/UNLINK, as a context-menu entry's page: it runs the test's menu
// object with the right-clicked page's window.
#include "platform/host/ResourceProtocol.h"

#include <cstring>

namespace {
constexpr char kUnlinkPage[] = "<HTML><BODY><SCRIPT LANGUAGE=\"JScript\" defer>\r\n"
                               "var Ovra = new ActiveXObject(\"HostTest.MenuObject\");\r\n"
                               "Ovra.Unlink(external.menuArguments);\r\n"
                               "delete Ovra;\r\n"
                               "</SCRIPT></BODY></HTML>\r\n";
}

extern "C" ovra::HRESULT DllGetResource(const char* type, const char* name, const char** data, std::size_t* size) {
    if (std::strcmp(type, "HTML") != 0 || std::strcmp(name, "UNLINK") != 0)
        return ovra::E_INVALIDARG;
    *data = kUnlinkPage;
    *size = sizeof kUnlinkPage - 1;
    return ovra::S_OK;
}
