// Value encryption under a given key or the window profile's password, and several windows on their own
// threads loading locked profiles and encrypting at once, each under its own password.

#include "core/ValueEncryption.h"
#include "tests/core/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace ovra {
namespace {

using test::ProfileInstall;
using test::SampleRows;

class ValueEncryptionTest : public ::testing::Test {
protected:
    ProfileInstall m_install;
};

TEST_F(ValueEncryptionTest, EmptyKeyUsesThePasswordOfTheLockedWindowProfileOnly) {
    const std::string text = "4111 1111 1111 1111";
    // No profile in the window, and a profile that is not locked: unchanged.
    {
        WindowContext bare;
        WindowContextScope scope(bare);
        EXPECT_EQ(EncryptValue(text, ""), text);
        EXPECT_EQ(DecryptValue(text, ""), text);
    }
    m_install.WriteProfile("Plain", SampleRows());
    ASSERT_TRUE(m_install.Profile().LoadProfile("Plain"));
    EXPECT_EQ(EncryptValue(text, ""), text);

    // Unlocked in this window: encrypted under its password, readable only with it.
    m_install.WriteProfile("Safe", SampleRows(), "pw");
    m_install.answers = {"pw"};
    ASSERT_TRUE(m_install.Profile().LoadProfile("Safe"));
    const std::string stored = EncryptValue(text, "");
    EXPECT_EQ(stored, EncryptString(text, "pw"));
    EXPECT_EQ(DecryptValue(stored, ""), text);
    EXPECT_EQ(DecryptWithKey(stored, "pw"), text);

    // A given key wins over the window's password; the ...WithKey forms ignore the window.
    EXPECT_EQ(EncryptValue(text, "other"), EncryptString(text, "other"));
    EXPECT_EQ(EncryptWithKey(text, ""), text);

    // Logged out: locked, no password, values pass unchanged.
    m_install.Profile().ClearProfile();
    ASSERT_TRUE(m_install.Profile().FLocked());
    EXPECT_EQ(EncryptValue(text, ""), text);
}

TEST_F(ValueEncryptionTest, WindowsOnSeveralThreadsLoadAndEncryptAtOnce) {
    constexpr int kWindows = 6;
    constexpr int kRounds = 20;
    for (int i = 0; i < kWindows; ++i)
        m_install.WriteProfile("P" + std::to_string(i), SampleRows(), "pw" + std::to_string(i));
    // Each window's password is cached, as after it was unlocked once: no dialog from the threads.
    for (int i = 0; i < kWindows; ++i)
        PwdCache().Set("P" + std::to_string(i), "pw" + std::to_string(i));

    std::vector<std::string> failures(kWindows);
    std::vector<std::thread> threads;
    for (int i = 0; i < kWindows; ++i) {
        threads.emplace_back([&, i] {
            const std::string name = "P" + std::to_string(i);
            const std::string password = "pw" + std::to_string(i);
            WindowContext window;
            WindowContextScope scope(window);
            window.SetProfile(std::make_unique<TProfile>());
            for (int round = 0; round < kRounds; ++round) {
                if (!ThreadProfile()->LoadProfile(name) ||
                    ThreadProfile()->Getvalue("FullName", 0) != "Anna Maria Gr\xFCn")
                    failures[i] = "load of " + name;
                const std::string value = name + " value " + std::to_string(round);
                const std::string stored = EncryptValue(value, "");
                if (stored != EncryptString(value, password) || DecryptValue(stored, "") != value)
                    failures[i] = "encryption in " + name;
                if (FullNameParts() != 3)
                    failures[i] = "counter of " + name;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");
    EXPECT_TRUE(m_install.asked.empty());
}

TEST(WindowContextTest, ScopesNestAndEachThreadHasItsOwnDefault) {
    WindowContext& threadDefault = CurrentWindowContext();
    WindowContext a, b;
    {
        WindowContextScope inA(a);
        EXPECT_EQ(&CurrentWindowContext(), &a);
        {
            WindowContextScope inB(b);
            EXPECT_EQ(&CurrentWindowContext(), &b);
        }
        EXPECT_EQ(&CurrentWindowContext(), &a);
    }
    EXPECT_EQ(&CurrentWindowContext(), &threadDefault);
    WindowContext* other = nullptr;
    std::thread([&] { other = &CurrentWindowContext(); }).join();
    EXPECT_NE(other, &threadDefault);

    struct ToolbarForm {
        int id;
    };
    a.SetSlot(std::make_unique<ToolbarForm>(ToolbarForm{7}));
    ASSERT_NE(a.Slot<ToolbarForm>(), nullptr);
    EXPECT_EQ(a.Slot<ToolbarForm>()->id, 7);
    EXPECT_EQ(b.Slot<ToolbarForm>(), nullptr);
    a.SetSlot<ToolbarForm>(nullptr);
    EXPECT_EQ(a.Slot<ToolbarForm>(), nullptr);
}

} // namespace
} // namespace ovra
