#include "support/fault_child.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// A fault the machine will not set up fails the test that asked for it, and
// the failure names the call refused and the system's reason, not only an
// exit code.
TEST(FaultChildTest, AFaultTheMachineRefusesFailsTheTestNamingTheCallAndWhy)
{
    const std::string missing = ::testing::TempDir() + "pelmo-no-such-folder";
    ::testing::TestPartResultArray failures;
    int exit = 0;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        exit = RunInChild({.fileSizeLimit = std::nullopt, .unprivileged = false, .readOnly = {missing}},
                          [] { return 0; });
    }
    EXPECT_NE(exit, 0);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_PRED_FORMAT2(::testing::IsSubstring, "bind mount " + missing + ": " + std::strerror(ENOENT),
                        failures.GetTestPartResult(0).message());
}

} // namespace
