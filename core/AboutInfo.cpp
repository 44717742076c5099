/*
 * Formats a byte count as comma-grouped whole kilobytes for the About box.
 */
#include "core/AboutInfo.h"

namespace ovra {

std::string FormatMemorySize(std::uint64_t bytes) {
    const std::uint64_t kilobytes = bytes / 1024;
    if (kilobytes == 0)
        return " ";
    const std::string digits = std::to_string(kilobytes);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // "1048048" becomes "1,048,048".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped + " ";
}

} // namespace ovra
