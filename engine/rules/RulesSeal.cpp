/*
 * Seals and opens the rules text. SealRulesText puts a check line before the text; that line holds
 * the body's length and its 64-bit FNV-1a checksum. OpenSealedRulesText cuts deciphered bytes at
 * the first NUL, rebuilds the check line from the body that follows and compares the two.
 */
#include "engine/rules/RulesSeal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace ovra {
namespace {

constexpr std::string_view kCheckPrefix = "; OvraScribe rules ";
constexpr std::string_view kLineEnd = "\r\n";

// FNV-1a: not a secret, only a guard against damaged or wrongly deciphered bytes.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string CheckLine(std::string_view text) {
    char line[64];
    // The length is written in decimal and the checksum as 16 zero-padded hex digits, so a 12-byte
    // body gives "12 " and then 16 hex digits.
    std::snprintf(line, sizeof line, "%zu %016llx", text.size(), static_cast<unsigned long long>(Checksum(text)));
    return std::string(kCheckPrefix) + line + std::string(kLineEnd);
}

[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error("rules resource \"DATA\": " + why + " (wrong rules key or damaged resource)");
}

} // namespace

std::string SealRulesText(std::string_view text) {
    // Refused because opening cuts at the first NUL, so a NUL in the text would shorten the body
    // and fail the check.
    if (text.find('\0') != std::string_view::npos)
        throw std::invalid_argument("rules text holds a NUL character");
    return CheckLine(text) + std::string(text);
}

std::string_view OpenSealedRulesText(std::string_view plain) {
    // Drops the NUL padding; with no NUL, find gives npos and substr keeps everything.
    plain = plain.substr(0, plain.find('\0'));
    if (!plain.starts_with(kCheckPrefix))
        Fail("no check line after deciphering");
    const std::size_t end = plain.find(kLineEnd);
    if (end == std::string_view::npos)
        Fail("check line not ended");
    const std::string_view body = plain.substr(end + kLineEnd.size());
    // Rebuilding the whole line checks the length and the checksum together, and any extra
    // character in the line also fails.
    if (plain.substr(0, end + kLineEnd.size()) != CheckLine(body))
        Fail("length or checksum of the rules text disagrees with its check line");
    return body;
}

} // namespace ovra
