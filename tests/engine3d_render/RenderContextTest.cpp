// The render context against a Direct3D object whose answers the test sets: callback order, pause
// counters on every way out of ChangeDevice, the Alt+Enter limiter, the caption drag and device failure.
#include <gtest/gtest.h>

#include <SDL.h>

#include "FakeDirect3D.h"
#include "engine3d/render/RenderContext.h"
#include "platform/win/SdlBackEnd.h"

using namespace gfx;
using Calls = std::vector<std::string>;

namespace {

// Each test gets a fresh FakeDirect3D from the factory and a recording application, and TearDown
// puts the singleton context back the way the next test needs it.
class RenderContextTest : public ::testing::Test {
public:
    void SetUp() override {
        context.SetApplication(&application);
        // Any other SDK version gets nullptr, which makes CreateDirect3D fail.
        context.SetDirect3DFactory([this](UINT version) -> std::unique_ptr<Direct3D> {
            if (version != D3D_SDK_VERSION)
                return nullptr;
            auto made = std::make_unique<FakeDirect3D>();
            // The context owns the object; fake is only a view for arranging answers.
            fake = made.get();
            return made;
        });
        ASSERT_TRUE(context.CreateDirect3D());
        ASSERT_TRUE(context.CreateMainWindow("PellowVuva Billiards", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 800, 600));
    }

    // Closes the context and throws away queued messages so none reach the next test. Up to eight
    // pause levels that a failing test left behind are undone before the real factory is put back.
    void TearDown() override {
        context.Close();
        win::MSG msg;
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
        for (int i = 0; i < 8; ++i)
            context.Pause(false, false);
        context.SetApplication(nullptr);
        context.SetDirect3DFactory(&Direct3DCreate9);
    }

    // The newest device, which after a recreation is the replacement.
    FakeDevice& Device() { return *fake->devices.back(); }

    DeviceSettings Current() { return *context.GetSettings(); }

    RenderContext& context = RenderContext::Instance();
    RecordingApplication application;
    FakeDirect3D* fake = nullptr;
};

}  // namespace

// A windowed create runs create then reset and shows the window. Going full screen resets to the
// fake display mode's width of 1024.
TEST_F(RenderContextTest, CallbacksFollowTheDeviceLifeCycle) {
    ASSERT_TRUE(context.CreateDevice(true));
    EXPECT_EQ(application.Take(), (Calls{"OnCreateDevice", "OnResetDevice"}));
    EXPECT_TRUE(win::IsWindowVisible(context.GetWindow()));

    ASSERT_TRUE(context.ToggleFullScreen());
    EXPECT_FALSE(context.IsWindowed());
    EXPECT_EQ(application.Take(), (Calls{"OnLostDevice", "OnResetDevice"})) << "a mode switch resets";
    EXPECT_EQ(context.GetBackBufferDesc().Width, 1024u);

    Device().SimulateLoss(1);
    EXPECT_TRUE(context.RenderFrame());
    EXPECT_TRUE(context.IsDeviceLost()) << "a failed present marks the device lost";
    EXPECT_FALSE(context.RenderFrame()) << "still lost";
    EXPECT_TRUE(context.RenderFrame());
    EXPECT_FALSE(context.IsDeviceLost());
    EXPECT_EQ(application.Take(),
              (Calls{"FrameMove", "FrameRender", "OnLostDevice", "OnResetDevice", "FrameMove", "FrameRender"}));

    // One failing Reset makes the toggle build a second device, with lost, destroy, create and
    // reset callbacks in that order.
    Device().resetResults = {E_FAIL};
    ASSERT_TRUE(context.ToggleFullScreen());
    EXPECT_EQ(fake->devices.size(), 2u) << "a reset that fails recreates";
    EXPECT_EQ(application.Take(), (Calls{"OnLostDevice", "OnDestroyDevice", "OnCreateDevice", "OnResetDevice"}));

    context.Close();
    EXPECT_EQ(application.Take(), (Calls{"OnLostDevice", "OnDestroyDevice"}));
    EXPECT_EQ(context.GetWindow(), nullptr);
    EXPECT_EQ(RenderContext::GetDevice(), nullptr);
}

// Each case creates a device, pauses both counters once, arranges a failure and calls ChangeDevice
// with the current settings. Whatever the path, both pause counts must be back at 1, so
// ChangeDevice undoes its own pausing on every exit.
TEST_F(RenderContextTest, PauseCountersComeBackOnEveryWayOutOfChangeDevice) {
    struct Case {
        const char* name;
        std::function<void(RenderContextTest&)> arrange;
        // Passed as ChangeDevice's third argument.
        bool forceRecreate;
        // ChangeDevice's expected return value.
        bool expected;
        // Expected IsDeviceLost() afterwards.
        bool lost;
    };
    const Case cases[] = {
        {"reset succeeds", [](RenderContextTest&) {}, false, true, false},
        {"reset loses the device", [](RenderContextTest& t) { t.Device().resetResults = {D3DERR_DEVICELOST}; }, false,
         true, true},
        {"reset fails, recreation succeeds", [](RenderContextTest& t) { t.Device().resetResults = {E_FAIL}; }, false,
         true, false},
        {"reset fails, recreation fails",
         [](RenderContextTest& t) {
             // The Reset fails, and then the one creation attempt that follows fails too.
             t.Device().resetResults = {E_FAIL};
             t.fake->createResults = {E_FAIL};
         },
         false, false, false},
        {"recreation fails", [](RenderContextTest& t) { t.fake->createResults = {E_FAIL}; }, true, false, false},
        {"recreated objects cannot be restored", [](RenderContextTest& t) { t.application.resetAnswers = {false}; },
         true, true, true},
        {"create callback fails", [](RenderContextTest& t) { t.application.createAnswers = {false}; }, true, false,
         false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(context.CreateDevice(true)) << c.name;
        context.Pause(true, true);
        DeviceSettings settings = Current();
        c.arrange(*this);
        EXPECT_EQ(context.ChangeDevice(settings, nullptr, c.forceRecreate, false), c.expected) << c.name;
        EXPECT_EQ(context.IsDeviceLost(), c.lost) << c.name;
        EXPECT_EQ(context.RenderPauseCount(), 1) << c.name;
        EXPECT_EQ(context.TimePauseCount(), 1) << c.name;
        // Undoes this case's pause and clears leftover queued answers, so the next case starts
        // from a created device with default answers.
        context.Pause(false, false);
        context.ReleaseDevice(true);
        fake->createResults.clear();
        application.createAnswers.clear();
        application.resetAnswers.clear();
    }
}

// Eleven presses 500 ms apart: ten toggle and the eleventh is refused. A press 2001 ms later is
// accepted and one 499 ms after that is refused. Slow presses at 1000, 1500 and 3000 are all
// accepted, leaving count at 1, and a gap of exactly 2000 ms leaves it at 1.
TEST(RenderContextAltEnter, BurstsOfPressesAreLimited) {
    RenderContext::AltEnterBurst burst;
    uint32_t now = 5000;
    int toggles = 0;
    for (int press = 0; press < 11; ++press, now += 500)
        toggles += burst.Accept(now) ? 1 : 0;
    EXPECT_EQ(toggles, 10) << "the eleventh quick press is ignored";
    EXPECT_FALSE(burst.Accept(now)) << "and every later quick one";
    EXPECT_TRUE(burst.Accept(now + 2001)) << "a press after more than 2 s lowers the count and toggles";
    EXPECT_FALSE(burst.Accept(now + 2500));
    RenderContext::AltEnterBurst slow;
    EXPECT_TRUE(slow.Accept(1000));
    EXPECT_TRUE(slow.Accept(1500));
    EXPECT_TRUE(slow.Accept(3000)) << "between 1 and 2 s the count stays";
    EXPECT_EQ(slow.count, 1);
    EXPECT_TRUE(slow.Accept(3000 + 2000));
    EXPECT_EQ(slow.count, 1) << "exactly 2 s does not lower it";
}

// WM_SYSKEYDOWN with VK_RETURN toggles only when lParam carries the Alt bit; Alt+F4 returns 0 and
// leaves the window open.
TEST_F(RenderContextTest, AltEnterTogglesThroughTheWindowProcedure) {
    ASSERT_TRUE(context.CreateDevice(true));
    win::SendMessage(context.GetWindow(), win::WM_SYSKEYDOWN, win::VK_RETURN, win::KF_ALTDOWN_BIT | 1);
    EXPECT_FALSE(context.IsWindowed());
    win::SendMessage(context.GetWindow(), win::WM_SYSKEYDOWN, win::VK_RETURN, 1);
    EXPECT_FALSE(context.IsWindowed()) << "Enter without Alt does nothing";
    EXPECT_EQ(win::SendMessage(context.GetWindow(), win::WM_SYSKEYDOWN, win::VK_F4, win::KF_ALTDOWN_BIT), 0);
    EXPECT_TRUE(win::IsWindow(context.GetWindow())) << "Alt+F4 does nothing";
}

namespace {
// Queues an SDL mouse event addressed to the window's SDL window, for the window procedure to
// handle when messages are pumped. Motion fills the motion fields; button events use the left
// button with one click.
void PushMouse(win::HWND window, Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    Uint32 id = SDL_GetWindowID(win::SdlWindowOf(window));
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = id;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}
}  // namespace

// Pressing at (50, 5) and releasing at (80, 25) moves the window by (30, 20). Afterwards render is
// not paused, the mouse is not captured and frames keep running. Escape during a second drag puts
// the window back where the first drag left it.
TEST_F(RenderContextTest, CaptionDragMovesTheWindowAndEscapePutsItBack) {
    ASSERT_TRUE(context.CreateDevice(true));
    win::HWND window = context.GetWindow();
    win::RECT start;
    win::GetWindowRect(window, &start);
    PushMouse(window, SDL_MOUSEBUTTONDOWN, 50, 5);
    PushMouse(window, SDL_MOUSEMOTION, 80, 25);
    PushMouse(window, SDL_MOUSEBUTTONUP, 80, 25);
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE))
        win::DispatchMessage(&msg);
    win::RECT moved;
    win::GetWindowRect(window, &moved);
    EXPECT_EQ(moved.left, start.left + 30);
    EXPECT_EQ(moved.top, start.top + 20);
    EXPECT_EQ(context.RenderPauseCount(), 0);
    EXPECT_EQ(win::GetCapture(), nullptr);
    EXPECT_GE(std::count(application.calls.begin(), application.calls.end(), "FrameMove"), 1) << "the game goes on";

    PushMouse(window, SDL_MOUSEBUTTONDOWN, 50, 5);
    PushMouse(window, SDL_MOUSEMOTION, 90, 45);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.windowID = SDL_GetWindowID(win::SdlWindowOf(window));
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&escape);
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE))
        win::DispatchMessage(&msg);
    win::RECT back;
    win::GetWindowRect(window, &back);
    EXPECT_EQ(back, moved);
    // Releases the button so no drag is still in progress at teardown.
    PushMouse(window, SDL_MOUSEBUTTONUP, 50, 5);
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE))
        win::DispatchMessage(&msg);
}

// A message and a quit posted before a drag starts must still come out of PeekMessage; the loop
// stops at WM_QUIT and keeps its code of 5.
TEST_F(RenderContextTest, QuitAndOtherMessagesSurviveACaptionDrag) {
    ASSERT_TRUE(context.CreateDevice(true));
    win::HWND window = context.GetWindow();
    win::PostMessage(window, win::WM_USER, 7, 0);
    win::PostQuitMessage(5);
    PushMouse(window, SDL_MOUSEBUTTONDOWN, 50, 5);
    std::vector<win::UINT> seen;
    win::MSG msg;
    int quitCode = -100;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        seen.push_back(msg.message);
        if (msg.message == win::WM_QUIT) {
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
    }
    EXPECT_EQ(quitCode, 5) << "a quit during the drag still ends the program";
    EXPECT_NE(std::find(seen.begin(), seen.end(), win::WM_USER), seen.end());
    PushMouse(window, SDL_MOUSEBUTTONUP, 50, 5);
}

// A lost device whose Reset fails and whose four creation attempts all fail: the first frame still
// returns true, the second returns false, a WM_QUIT with -1 is posted and the window is gone.
TEST_F(RenderContextTest, ADeviceThatCannotBeMadeAgainEndsWithExitCodeMinusOne) {
    ASSERT_TRUE(context.CreateDevice(true));
    Device().SimulateLoss(0);
    Device().resetResults = {E_FAIL};
    fake->createResults = {E_FAIL, E_FAIL, E_FAIL, E_FAIL};
    EXPECT_TRUE(context.RenderFrame());
    EXPECT_FALSE(context.RenderFrame());
    win::MSG msg;
    int quitCode = 0;
    bool quit = false;
    // Drains every message rather than stopping at the first, so a quit anywhere in the queue is
    // found.
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE))
        if (msg.message == win::WM_QUIT) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
        }
    EXPECT_TRUE(quit);
    EXPECT_EQ(quitCode, -1);
    EXPECT_EQ(context.GetWindow(), nullptr);
}
