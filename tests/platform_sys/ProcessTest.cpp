/*
 * Tests sys::Process, which starts a program with arguments in a working folder, reports whether
 * it lives and its exit code, and can wait for it to signal readiness. The helpers poll IsAlive
 * every 5 ms with no bound, and End kills with SIGKILL before waiting.
 */
#include "platform/sys/Process.h"

#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

namespace {

void WaitUntilEnded(sys::Process& process) {
    while (process.IsAlive())
        sys::SleepMs(5);
}

void End(sys::Process& process) {
    kill(process.Id(), SIGKILL);
    WaitUntilEnded(process);
}

}  // namespace

TEST(Process, RunsInItsFolderAndReportsItsExitCode) {
    const auto folder = std::filesystem::temp_directory_path() / "pv process test";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "marker");
    sys::Process process;
    ASSERT_TRUE(process.Start("/bin/sh", {"-c", "touch marker; exit 255"}, folder.string()));
    WaitUntilEnded(process);
    int code = 0;
    ASSERT_TRUE(process.GetExitCode(&code));
    // The shell's exit status 255 is reported as -1.
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(std::filesystem::exists(folder / "marker"));
    std::filesystem::remove_all(folder);
}

TEST(Process, IdleWaitSeesTheSignalOrTheEnd) {
    sys::Process ready;
    // Writing to descriptor 3 is what WaitForInputIdle takes as the idle signal; closing it
    // unwritten yields Failed, and a child that neither writes nor closes runs into the 1 ms
    // timeout.
    ASSERT_TRUE(ready.Start("/bin/sh", {"-c", "printf x >&3; exec sleep 5"}, "/"));
    EXPECT_EQ(ready.WaitForInputIdle(10000), sys::Process::WaitResult::Idle);
    EXPECT_TRUE(ready.IsAlive());
    int code = 0;
    ASSERT_TRUE(ready.GetExitCode(&code));
    // While the child runs, GetExitCode succeeds and reports StillActive.
    EXPECT_EQ(code, sys::Process::StillActive);

    sys::Process silent;
    ASSERT_TRUE(silent.Start("/bin/sh", {"-c", "exec 3>&-; exec sleep 5"}, "/"));
    EXPECT_EQ(silent.WaitForInputIdle(10000), sys::Process::WaitResult::Failed);

    sys::Process slow;
    ASSERT_TRUE(slow.Start("/bin/sh", {"-c", "exec sleep 5"}, "/"));
    EXPECT_EQ(slow.WaitForInputIdle(1), sys::Process::WaitResult::Timeout);

    for (sys::Process* process : {&ready, &silent, &slow})
        End(*process);
    ASSERT_TRUE(ready.GetExitCode(&code));
    // After SIGKILL the code takes the form 128 + signal, here 128 + 9 = 137.
    EXPECT_EQ(code, 128 + SIGKILL);
}

TEST(Process, FailsForMissingProgramOrFolder) {
    sys::Process process;
    EXPECT_FALSE(process.Start("/nonexistent/program", {}, "/"));
    EXPECT_FALSE(process.Start("/bin/true", {}, "/nonexistent/folder"));
    // A process whose Start failed never signals, so its idle wait reports Failed rather than
    // Timeout.
    EXPECT_EQ(process.WaitForInputIdle(10), sys::Process::WaitResult::Failed);
    EXPECT_FALSE(sys::Process::IsExecutable("/nonexistent/program"));
    EXPECT_FALSE(sys::Process::IsExecutable("/tmp"));
    EXPECT_TRUE(sys::Process::IsExecutable("/bin/sh"));
}

TEST(Process, ReadsItsOwnCommandLine) {
    const auto arguments = sys::Process::GetCommandLineArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments[0].find("tests_platform_sys"), std::string::npos);
}
