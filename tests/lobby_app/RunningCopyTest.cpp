/*
 * Checks that RunningCopy acts as a named lock with one holder per name, inside a private folder
 * chosen through PV_RUNNING_COPY_DIR. The holder may acquire again, and Release or destruction
 * frees the name for the next holder.
 */
#include "platform/sys/RunningCopy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

TEST(RunningCopy, SecondHolderIsRefusedUntilTheFirstReleases) {
    // The folder name carries the process id, so two runs of this test at once do not share or
    // leave behind each other's locks.
    const auto folder = std::filesystem::temp_directory_path() / ("copies-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("PV_RUNNING_COPY_DIR", folder.c_str(), 1);
    {
        sys::RunningCopy first("KSTEST");
        sys::RunningCopy second("KSTEST");
        sys::RunningCopy other("KSOTHER");
        ASSERT_TRUE(first.Acquire());
        EXPECT_TRUE(first.Acquire()) << "the holder may ask again";
        EXPECT_FALSE(second.Acquire());
        EXPECT_TRUE(other.Acquire()) << "another name is another lock";
        first.Release();
        EXPECT_TRUE(second.Acquire());
    }
    sys::RunningCopy again("KSTEST");
    EXPECT_TRUE(again.Acquire()) << "destruction releases";
    unsetenv("PV_RUNNING_COPY_DIR");
    std::filesystem::remove_all(folder);
}

}  // namespace
