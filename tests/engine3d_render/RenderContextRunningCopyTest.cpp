// A second copy of the module, in a process of its own, brings the first copy's window to the front.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine3d/render/RenderContext.h"
#include "platform/sys/Process.h"

namespace {

constexpr const char* kSecondCopy = "PV_TEST_SECOND_COPY";

// The copies of this test meet only each other, never a player's game on the same desktop: their
// running-copy folder is the test's own (the second copy inherits it).
void UseOwnRunningCopyFolder() {
    if (std::getenv(kSecondCopy))
        return;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pv-render-copies-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("PV_RUNNING_COPY_DIR", folder.c_str(), 1);
}

void CloseContext() {
    RenderContext::Instance().Close();
    while (RenderContext::Instance().RenderPauseCount() > 0)
        RenderContext::Instance().Pause(false, false);
}

}  // namespace

// The second copy's side: this test binary started again by the test below.
TEST(RenderContextRunningCopy, SecondCopyAsksTheFirst) {
    if (!std::getenv(kSecondCopy))
        GTEST_SKIP() << "runs only as the second copy that the next test starts";
    EXPECT_TRUE(RenderContext::ActivateRunningCopy());
}

TEST(RenderContextRunningCopy, ASecondCopyRestoresAndActivatesTheFirstCopysWindow) {
    UseOwnRunningCopyFolder();
    RenderContext& context = RenderContext::Instance();
    ASSERT_TRUE(context.CreateMainWindow("PellowVuva Billiards", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 800, 600));
    win::HWND window = context.GetWindow();
    ASSERT_FALSE(win::IsWindowVisible(window));

    setenv(kSecondCopy, "1", 1);
    sys::Process second;
    bool started = second.Start(sys::Process::GetCommandLineArguments()[0],
                                {"--gtest_filter=RenderContextRunningCopy.SecondCopyAsksTheFirst"}, ".");
    unsetenv(kSecondCopy);
    ASSERT_TRUE(started);
    int code = sys::Process::StillActive;
    // The first copy answers from its message loop while the second waits for it.
    while (second.GetExitCode(&code) && code == sys::Process::StillActive)
        win::MessageWindow::PumpAll(20);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(win::IsWindowVisible(window));
    EXPECT_EQ(win::GetForegroundWindow(), window);
    EXPECT_EQ(win::GetActiveWindow(), window);
    CloseContext();
}

TEST(RenderContextRunningCopy, TheOwnWindowIsNoOtherCopy) {
    UseOwnRunningCopyFolder();
    RenderContext& context = RenderContext::Instance();
    ASSERT_TRUE(context.CreateMainWindow("PellowVuva Billiards", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 800, 600));
    // Whether a copy in a test running beside this one answers is not this test's business.
    RenderContext::ActivateRunningCopy();
    EXPECT_FALSE(win::IsWindowVisible(context.GetWindow())) << "the request never reaches the own window";
    CloseContext();
}
