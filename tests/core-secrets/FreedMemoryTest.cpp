// No heap block that the cipher frees still holds the password: the program's allocator is replaced by
// one that looks into every block as it is freed (which is why this test has a program of its own).

#include "core/RC6.h"
#include "core/RC6Cipher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>

namespace {

constexpr char kPassword[] = "Zq7#freed-block-Secret!"; // longer than any string's inline buffer
std::atomic<bool> g_watching{false};
std::atomic<int> g_blocksWithPassword{0};

void Inspect(void* block) {
    if (!block || !g_watching.load())
        return;
    const std::size_t size = malloc_usable_size(block);
    const std::size_t length = sizeof kPassword - 1;
    if (size >= length && memmem(block, size, kPassword, length) != nullptr)
        ++g_blocksWithPassword;
}

} // namespace

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    Inspect(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Inspect(p);
    std::free(p);
}

namespace ovra {
namespace {

TEST(FreedMemoryTest, KeyPreparationLeavesNoPasswordInFreedBlocks) {
    // Lengths that make the key text grow by a little, by a lot and across a second 64-byte group.
    for (const std::size_t repeat : {1u, 2u, 3u, 4u}) {
        std::string password;
        for (std::size_t i = 0; i < repeat; ++i)
            password += kPassword;
        const std::string text = "a value";
        g_blocksWithPassword = 0;
        g_watching = true;
        {
            RC6Cipher cipher;
            cipher.SetKey(password);
            cipher.KeySchedule();
        }
        const std::string stored = EncryptString(text, password);
        const std::string plain = DecryptString(stored, password);
        g_watching = false;
        EXPECT_EQ(plain, text);
        EXPECT_EQ(g_blocksWithPassword.load(), 0) << "password of " << password.size() << " characters";
    }
}

} // namespace
} // namespace ovra
