/*
 * Chooses the key for a profile value and runs the text through EncryptString or DecryptString, or
 * returns it unchanged when no key results. The Value calls fall back on the current window's
 * locked-profile password, and the WithKey calls pass their key straight on.
 */
#include "core/ValueEncryption.h"

#include "core/RC6.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"

namespace ovra {
namespace {

using Cipher = std::string (*)(std::string_view, std::string_view);

// Key when it is not empty, else the password of the window's locked profile, else none.
std::string_view EffectiveKey(std::string_view key) {
    if (!key.empty())
        return key;
    const TProfile* profile = ThreadProfile();
    // Only a profile marked locked supplies its password; an unlocked profile, or no profile on
    // this thread, yields an empty key.
    return profile && profile->FLocked() ? std::string_view(profile->FPassword()) : std::string_view();
}

std::string UnderWindowKey(Cipher cipher, std::string_view text, std::string_view key) {
    const std::string_view effective = EffectiveKey(key);
    // An empty effective key returns a copy of the text for both directions, so unkeyed values
    // round-trip as they are.
    return effective.empty() ? std::string(text) : cipher(text, effective);
}

} // namespace

std::string EncryptValue(std::string_view text, std::string_view key) {
    return UnderWindowKey(&EncryptString, text, key);
}

std::string DecryptValue(std::string_view text, std::string_view key) {
    return UnderWindowKey(&DecryptString, text, key);
}

bool ValueFitsStore(std::string_view text, std::string_view key) {
    // A text up to the limit always fits; a longer one fits only when no key applies, because then
    // it is stored unencrypted.
    return text.size() <= kMaxEncryptedTextLength || EffectiveKey(key).empty();
}

std::string EncryptWithKey(std::string_view text, std::string_view key) {
    return EncryptString(text, key);
}

std::string DecryptWithKey(std::string_view text, std::string_view key) {
    return DecryptString(text, key);
}

} // namespace ovra
