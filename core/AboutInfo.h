#pragma once
// The About box's memory amount.

#include <cstdint>
#include <string>
#include <string_view>

namespace ovra {

// Whole kilobytes of `bytes` in the pattern "#,### ": digits in groups of three separated by the system's
// thousands separator, then a blank ("1,048,048 "). Zero kilobytes give just the blank, as the pattern has no
// digit it must show.
[[nodiscard]] std::string FormatMemorySize(std::uint64_t bytes, std::string_view thousandsSeparator);

} // namespace ovra
