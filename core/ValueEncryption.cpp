#include "core/ValueEncryption.h"

#include "core/RC6.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"

namespace ovra {
namespace {

using Cipher = std::string (*)(std::string_view, std::string_view);

std::string UnderWindowKey(Cipher cipher, std::string_view text, std::string_view key) {
    if (!key.empty())
        return cipher(text, key);
    const TProfile* profile = ThreadProfile();
    if (profile && profile->FLocked())
        return cipher(text, profile->FPassword());
    return std::string(text);
}

} // namespace

std::string EncryptValue(std::string_view text, std::string_view key) {
    return UnderWindowKey(&EncryptString, text, key);
}

std::string DecryptValue(std::string_view text, std::string_view key) {
    return UnderWindowKey(&DecryptString, text, key);
}

std::string EncryptWithKey(std::string_view text, std::string_view key) {
    return EncryptString(text, key);
}

std::string DecryptWithKey(std::string_view text, std::string_view key) {
    return DecryptString(text, key);
}

} // namespace ovra
