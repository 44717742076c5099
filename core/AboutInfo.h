#pragma once
// The About box's memory amount.

#include <cstdint>
#include <string>

namespace ovra {

// Whole kilobytes of `bytes`, digits in groups of three separated by ",", then a blank: "1,048,048 ".
// Zero kilobytes give just the blank, as the pattern "#,### " has no digit it must show.
[[nodiscard]] std::string FormatMemorySize(std::uint64_t bytes);

} // namespace ovra
