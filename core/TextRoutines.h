#pragma once
// Small text routines shared by the core.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovra {

// The text without its first `count` characters (all gone when count is its length or more).
[[nodiscard]] std::string DeleteLeft(std::string_view text, int count);
// The text without its last `count` characters (empty when count is its length or more).
[[nodiscard]] std::string DropRight(std::string_view text, int count);

// The trimmed text ending in the path separator "/"; a blank text gives an empty one.
[[nodiscard]] std::string AddBackslash(std::string_view text);

// Lines with an integer object each (a window kind, for example).
using ObjectLines = std::vector<std::pair<std::string, int>>;
// Sort order by the objects of lines i and j: -1, 0 or 1.
[[nodiscard]] int CompareByObject(const ObjectLines& list, size_t i, size_t j);

} // namespace ovra
