#pragma once
// The product constants: the application title and the texts of the About box. The home page, the support
// address and the rights notice are the product's own choices, kept here and nowhere else.

#include <cstdint>
#include <string_view>

namespace ovra::OvraConst {

inline constexpr std::string_view ApplicationTitle = "OvraScribe";
// The About box shows its own "Copyright" caption before this line.
inline constexpr std::string_view NoticeLine = "(C) 2026 The OvraScribe developers. All rights reserved.";
inline constexpr std::string_view AuthorLine = "";
// Ends in "/": the help command appends a page name.
inline constexpr std::string_view HomePage = "https://www.ovrascribe.example/";
inline constexpr std::string_view SupportMail = "mailto:support@ovrascribe.example?Subject=Support&Body=";

// One flag per line of the About box; a set flag shows the line.
enum AboutLine : uint32_t {
    AboutVersion = 1,
    AboutCopyright = 2,
    AboutAuthor = 4,
    AboutWebSite = 8,
    AboutSystem = 16,
    AboutMemory = 32,
};
inline constexpr uint32_t AboutLineFlags =
    AboutVersion | AboutCopyright | AboutAuthor | AboutWebSite | AboutSystem | AboutMemory;

} // namespace ovra::OvraConst
