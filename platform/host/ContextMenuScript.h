#pragma once
// A context-menu entry's page runs one object: its script creates it by ProgID and calls one method with the
// right-clicked page's window,
//     var x = new ActiveXObject("Library.Class"); x.Method(external.menuArguments);
// The host runs exactly that without a script engine: it reads the ProgID and the method from the page.

#include <string>
#include <string_view>

namespace ovra {

struct MenuScript {
    std::string progId;
    std::string method;
};

// Throws std::runtime_error when the page creates no object or calls no method with external.menuArguments.
[[nodiscard]] MenuScript ParseMenuScript(std::string_view page);

} // namespace ovra
