// A process that turned core dumps off writes no core file and cannot be read by the user's other processes.

#include "platform/shell/CoreDumps.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovra {
namespace {

TEST(CoreDumpsTest, NoCoreFileAndNotDumpable) {
    // In a child, so that the test program itself stays as it was.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool done = DisableCoreDumps();
        rlimit limit{};
        ::getrlimit(RLIMIT_CORE, &limit);
        const bool ok = done && limit.rlim_cur == 0 && limit.rlim_max == 0 && ::prctl(PR_GET_DUMPABLE) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace ovra
