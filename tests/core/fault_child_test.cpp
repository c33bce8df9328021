#include "support/fault_child.h"
#include "support/system_calls.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// A write that takes only part of the text sets no errno: what errno holds
// then is an earlier call's, so the text says how much was written instead.
// The child's file size limit cuts the write short.
TEST(FaultChildTest, AShortWriteSaysHowMuchItTookNotAnEarlierReason)
{
    std::string folder = ::testing::TempDir() + "pelmo-short-write-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string target = folder + "/target";
    const std::string whyFile = folder + "/why";
    std::ofstream(target).flush();
    const int exit = RunInChild({.fileSizeLimit = 200}, [&] {
        errno = EACCES; // as an earlier call may leave it
        std::ofstream(whyFile) << WriteWhole(target.c_str(), std::string(300, 'x'));
        return 0;
    });
    EXPECT_EQ(exit, 0);
    std::stringstream why;
    why << std::ifstream(whyFile).rdbuf();
    EXPECT_EQ(why.str(), "write " + target + ": 200 of 300 bytes written");
    std::filesystem::remove_all(folder);
}

} // namespace
