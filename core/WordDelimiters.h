#pragma once
// The word delimiters: the 23 characters at which page text and rule phrases are cut into words.

namespace ovra {

// True for the blank and ! " # & ' * , - . / : ; < = > ? [ \ ] { | }. Letters, digits, $ % ( ) + ^ _ ~ ` @,
// control characters and every character above 126 are no delimiters.
[[nodiscard]] constexpr bool IsWordDelimiter(char c) {
    switch (c) {
    case ' ': case '!': case '"': case '#': case '&': case '\'': case '*': case ',': case '-': case '.':
    case '/': case ':': case ';': case '<': case '=': case '>': case '?': case '[': case '\\': case ']':
    case '{': case '|': case '}':
        return true;
    default:
        return false;
    }
}

} // namespace ovra
