/*
 * Reads a context-menu page as plain text and pulls out the ProgID its script creates and the
 * method it then calls with external.menuArguments.
 */
#include "platform/host/ContextMenuScript.h"

#include <regex>
#include <stdexcept>

namespace ovra {

MenuScript ParseMenuScript(std::string_view page) {
    // Each search takes the first match in the page, so a page with several objects or calls
    // yields only the first of each.
    static const std::regex create(R"re(new\s+ActiveXObject\s*\(\s*["']([A-Za-z0-9_.]+)["']\s*\))re");
    static const std::regex call(R"re(\.\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(\s*external\s*\.\s*menuArguments\s*\))re");
    const std::string text(page);
    std::smatch created;
    std::smatch called;
    if (!std::regex_search(text, created, create))
        throw std::runtime_error("the menu page creates no object");
    if (!std::regex_search(text, called, call))
        throw std::runtime_error("the menu page calls no method with the page's window");
    return {created[1].str(), called[1].str()};
}

} // namespace ovra
