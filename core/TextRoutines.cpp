/*
 * Cuts characters from either end of a text, ends a trimmed path with "/", and orders object lines
 * by their integers; both cuts return the text whole for a count of zero or less.
 */
#include "core/TextRoutines.h"

#include "platform/text/AnsiText.h"

namespace ovra {

std::string DeleteLeft(std::string_view text, int count) {
    if (count <= 0)
        return std::string(text);
    // The size check comes first because substr past the end would throw; DeleteLeft("abcdef", 2)
    // gives "cdef", and DropRight("abcdef", 2) gives "abcd".
    return static_cast<size_t>(count) >= text.size() ? std::string() : std::string(text.substr(count));
}

std::string DropRight(std::string_view text, int count) {
    if (count <= 0)
        return std::string(text);
    return static_cast<size_t>(count) >= text.size() ? std::string() : std::string(text.substr(0, text.size() - count));
}

std::string AddBackslash(std::string_view text) {
    std::string result = Trim(text);
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

// at() throws std::out_of_range for an index past the list, so a bad i or j never reads outside
// it.
int CompareByObject(const ObjectLines& list, size_t i, size_t j) {
    const int a = list.at(i).second;
    const int b = list.at(j).second;
    return a < b ? -1 : (a == b ? 0 : 1);
}

} // namespace ovra
