#pragma once
// Bounds how deep a page's elements nest before the HTML parser sees it (internal to the page model).
//
// The parser checks its stack of open elements at every start tag, so a page of tens of thousands of
// unclosed <div>s costs time in the square of its depth. Browsers bound the depth of the tree too; here,
// start tags that would open an element deeper than kMaxNesting are left out (their content stays). Fields,
// forms, lists, frames and raw-text elements are always kept, so no field of even a hostile page is lost.

#include <string>
#include <string_view>

namespace ovra::detail {

inline constexpr int kMaxNesting = 1024;

// The page unchanged when it stays within the bound, else without the start tags that lie too deep.
[[nodiscard]] std::string LimitNesting(std::string_view html, int maxNesting = kMaxNesting);

} // namespace ovra::detail
