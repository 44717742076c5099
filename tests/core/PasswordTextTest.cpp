// What a profile password may hold, the one rule behind the password dialog and the terminal prompt.

#include "core/PasswordText.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(PasswordTextTest, APasswordHoldsWhatWindows1252CanWriteAndNothingElse) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string utf8;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"ASCII", "s3cret-Pw", "s3cret-Pw"},
        {"Latin-1 and the euro sign", "pä€ss", "p\xE4\x80ss"},
        {"a question mark is itself", "who?", "who?"},
        {"a byte Windows-1252 leaves undefined", "a\xC2\x81z", "a\x81z"},
        {"empty", "", ""},
        {"Cyrillic", "пароль1", std::nullopt},
        {"Greek", "κωδικός1", std::nullopt},
        {"CJK", "密码1", std::nullopt},
        {"emoji", "pass🔑1", std::nullopt},
        {"NUL", "ab\0cd"s, std::nullopt},
        {"malformed UTF-8", "ab\xE4", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfilePasswordBytes(c.utf8), c.bytes) << c.name;
}

} // namespace
} // namespace ovra
