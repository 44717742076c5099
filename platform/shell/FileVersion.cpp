/*
 * Finds the version record that binaries linked with this library carry. ReadFileVersion scans a
 * file's bytes for the marker and returns the first null-terminated text after it that has four
 * dot-separated decimal parts. OwnFileVersion returns the text after the marker in this binary's
 * own record.
 */
#include "platform/shell/FileVersion.h"

#include "platform/fs/Files.h"

#include <cstring>
#include <string_view>

#ifndef OVRA_FILE_VERSION
#error "OVRA_FILE_VERSION must be defined by the build"
#endif

namespace ovra {
namespace {

constexpr std::size_t kMarkerLength = 17;
// The marker and the version in one array, so the binary holds the marker bytes only here.
[[gnu::used]] constexpr char kVersionRecord[] = "\x01OvraFileVersion=" OVRA_FILE_VERSION;
// sizeof counts the terminating null, so this demands at least one version character after the
// marker.
static_assert(sizeof kVersionRecord > kMarkerLength + 1);

bool IsVersionText(std::string_view text) {
    int parts = 1;
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && digit) {
            ++parts;
            digit = false;
        } else {
            return false;
        }
    }
    return digit && parts == 4;
}

} // namespace

std::optional<std::string> ReadFileVersion(const std::string& fileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::string_view marker(kVersionRecord, kMarkerLength);
    for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t end = bytes.find('\0', start);
        // A later match would start even later, so it could not find a terminator either.
        if (end == std::string::npos)
            break;
        const std::string_view version(bytes.data() + start, end - start);
        if (IsVersionText(version))
            return std::string(version);
    }
    return std::nullopt;
}

std::string OwnFileVersion() {
    return std::string(kVersionRecord + kMarkerLength);
}

} // namespace ovra
