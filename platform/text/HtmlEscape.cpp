/*
 * Replaces the five characters that HTML gives meaning to with references, so text stays text in
 * character data and in quoted attributes. One loop serves both entry points: EscapeHtml escapes
 * every '&', while EscapeDataHtml first offers each '&' to AppendUnwritableReference, which copies
 * a reference to a character Windows-1252 cannot write and moves the index past it.
 */
#include "platform/text/HtmlEscape.h"

#include "platform/text/AnsiText.h"

namespace ovra {

namespace {

enum class CharacterReferences { Escape, Keep };

std::string Escape(std::string_view text, CharacterReferences references) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&':
            // The || skips the search in Escape mode: "&#1080;" stays whole in Keep mode but
            // becomes "&amp;#1080;" in Escape mode.
            if (references == CharacterReferences::Escape || !AppendUnwritableReference(out, text, i))
                out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

bool AppendUnwritableReference(std::string& out, std::string_view text, std::size_t& i) {
    const std::size_t length = UnwritableReferenceLength(text.substr(i));
    if (length == 0)
        return false;
    out.append(text.substr(i, length));
    // One less than the length, because the caller's loop adds one: a 7-byte reference at 3 leaves
    // i at 9, and the loop goes on at 10.
    i += length - 1;
    return true;
}

std::string EscapeHtml(std::string_view text) {
    return Escape(text, CharacterReferences::Escape);
}

std::string EscapeDataHtml(std::string_view ansi) {
    return Escape(ansi, CharacterReferences::Keep);
}

} // namespace ovra
