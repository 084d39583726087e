// Input bindings: the action word for held keys and the match's state, the mouse, wheel and movement
// vector, the game keys, and the mouse capture.
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlaySituation.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The control reads the match's state through these overrides; each case sets the fields before
// the update it checks.
struct FakeSituation : PlaySituation {
    bool opponent = false;
    bool rolling = false;
    bool renderActive = false;
    bool IsOpponentOnTurn() const override { return opponent; }
    bool AreBallsRolling() const override { return rolling; }
    bool IsRenderActive() const override { return renderActive; }
};

// Mouse buttons stand in the key lists under these names.
constexpr uint32_t LeftButton = 0x10001;
// Press and Release turn these three values into mouse-button messages; any other value goes out
// as a virtual key in WM_KEYDOWN or WM_KEYUP.
constexpr uint32_t RightButton = 0x10002;
constexpr uint32_t MiddleButton = 0x10003;

// Each action is a bit index in the action word, e.g. actions 0 and 2 give 0b101 = 5. Indices must
// stay below 32 for the shift to be defined.
uint32_t Bits(std::initializer_list<uint32_t> actions) {
    uint32_t word = 0;
    for (uint32_t action : actions)
        word |= 1u << action;
    return word;
}

class PlayControlTest : public ::testing::Test {
protected:
    // The same sequence runs again before each table case, so every case starts with the default
    // scheme, a locked cursor and no held keys.
    void SetUp() override {
        control().Init(DefaultBindingScheme);
        control().SetSituation(&situation);
        control().LockCursor(true);
        // Activating the module clears whatever an earlier case left held.
        control().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
        // A zero-length update takes in the activation's cleared state before any case presses a
        // key.
        control().Update(0.0f);
    }
    // The control is a singleton, so the pointer to this fixture's situation is cleared before the
    // fixture is destroyed.
    void TearDown() override { control().SetSituation(nullptr); }

    static PlayControl& control() { return PlayControl::Instance(); }

    void Press(uint32_t key, win::HWND window = nullptr) {
        switch (key) {
            case LeftButton:
                control().MsgProc(window, win::WM_LBUTTONDOWN, 0, 0);
                return;
            case RightButton:
                control().MsgProc(window, win::WM_RBUTTONDOWN, 0, 0);
                return;
            case MiddleButton:
                control().MsgProc(window, win::WM_MBUTTONDOWN, 0, 0);
                return;
            default:
                control().MsgProc(window, win::WM_KEYDOWN, key, 0);
        }
    }
    void Release(uint32_t key, win::HWND window = nullptr) {
        switch (key) {
            case LeftButton:
                control().MsgProc(window, win::WM_LBUTTONUP, 0, 0);
                return;
            case RightButton:
                control().MsgProc(window, win::WM_RBUTTONUP, 0, 0);
                return;
            case MiddleButton:
                control().MsgProc(window, win::WM_MBUTTONUP, 0, 0);
                return;
            default:
                control().MsgProc(window, win::WM_KEYUP, key, 0);
        }
    }
    void Wheel(int16_t delta) {
        // WM_MOUSEWHEEL carries the signed delta in the high word of wParam. Going through
        // uint16_t keeps a negative delta's two's-complement bits: −120 becomes 0xFF88 and then
        // 0xFF880000.
        control().MsgProc(nullptr, win::WM_MOUSEWHEEL, static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16, 0);
    }
    // This moves the real system cursor. The control measures mouse deltas from the cursor
    // position at each update, so a move counts in the next Update.
    void MoveCursorBy(int32_t dx, int32_t dy) {
        win::POINT cursor{};
        ASSERT_TRUE(win::GetCursorPos(&cursor));
        win::SetCursorPos(cursor.x + dx, cursor.y + dy);
    }

    FakeSituation situation;
};

// One row of the action table: the keys held, the match's state, and the action word expected
// after one update.
struct ActionCase {
    const char* name;
    std::vector<uint32_t> held;
    bool opponent;
    bool rolling;
    uint32_t expected;
};

TEST_F(PlayControlTest, ActionWordFollowsHeldKeysAndTheMatch) {
    // Rules the rows pin down: Tab selects camera mode and the buttons pick its action, with the
    // right button winning over the left. An opponent's turn forces camera mode and refuses F4, F5
    // and Ctrl but not Shift. While balls roll, Ctrl leaves no mode at all (word 0), yet F1 still
    // sets its bit.
    const ActionCase cases[] = {
        {"nothing held: aiming", {}, false, false, Bits({ActionAimMode})},
        {"Tab: camera look", {win::VK_TAB}, false, false, Bits({ActionCameraMode, ActionCameraLook})},
        {"Tab and left button",
         {win::VK_TAB, LeftButton},
         false,
         false,
         Bits({ActionCameraMode, ActionCameraMoveTurn})},
        {"Tab and right button", {win::VK_TAB, RightButton}, false, false, Bits({ActionCameraMode, ActionCameraMove})},
        {"Tab, right and left: right listed first",
         {win::VK_TAB, LeftButton, RightButton},
         false,
         false,
         Bits({ActionCameraMode, ActionCameraMove})},
        {"left button alone: orbit", {LeftButton}, false, false, Bits({ActionAimMode, ActionOrbit})},
        {"right button alone: tilt", {RightButton}, false, false, Bits({ActionAimMode, ActionTilt})},
        {"middle button has no action", {MiddleButton}, false, false, Bits({ActionAimMode})},
        {"F5 and left button: drag the cue ball",
         {win::VK_F5, LeftButton},
         false,
         false,
         Bits({ActionAimMode, ActionCueBallMode, ActionDragCueBall})},
        {"grave accent is the cue-ball key too",
         {win::VK_OEM_3},
         false,
         false,
         Bits({ActionAimMode, ActionCueBallMode})},
        {"Tab and F5: cue ball under the camera",
         {win::VK_TAB, win::VK_F5, LeftButton},
         false,
         false,
         Bits({ActionCameraMode, ActionCueBallMode, ActionDragCueBall})},
        {"Alt and right button: cue elevation",
         {win::VK_MENU, RightButton},
         false,
         false,
         Bits({ActionAimMode, ActionCueAdjustMode, ActionCueElevation})},
        {"Alt and left button: hit point",
         {win::VK_MENU, LeftButton},
         false,
         false,
         Bits({ActionAimMode, ActionCueAdjustMode, ActionHitPoint})},
        {"Alt alone", {win::VK_MENU}, false, false, Bits({ActionAimMode, ActionCueAdjustMode})},
        {"Alt before left button in list order",
         {LeftButton, win::VK_MENU},
         false,
         false,
         Bits({ActionAimMode, ActionCueAdjustMode, ActionHitPoint})},
        {"Ctrl: stroke", {win::VK_CONTROL}, false, false, Bits({ActionAimMode, ActionStroke})},
        {"F4 with orbit: leaves beside the mode",
         {win::VK_F4, LeftButton},
         false,
         false,
         Bits({ActionAimMode, ActionOrbit, ActionAimingAid})},
        {"backslash and the extra key are aiming aid",
         {win::VK_OEM_5},
         false,
         false,
         Bits({ActionAimMode, ActionAimingAid})},
        {"Page Down: spare leaf", {win::VK_NEXT}, false, false, Bits({ActionAimMode, ActionSpare})},
        {"Shift and F1: root leaves",
         {win::VK_SHIFT, win::VK_F1},
         false,
         false,
         Bits({ActionAimMode, ActionPrecision, ActionQuickHelp})},
        {"opponent on turn", {}, true, false, Bits({ActionCameraMode, ActionCameraLook})},
        {"opponent on turn, Shift",
         {win::VK_SHIFT},
         true,
         false,
         Bits({ActionCameraMode, ActionCameraLook, ActionPrecision})},
        {"opponent on turn, Ctrl", {win::VK_CONTROL}, true, false, Bits({ActionCameraMode, ActionCameraLook})},
        {"opponent on turn, F4 leaf refused", {win::VK_F4}, true, false, Bits({ActionCameraMode, ActionCameraLook})},
        {"opponent on turn, left button", {LeftButton}, true, false, Bits({ActionCameraMode, ActionCameraMoveTurn})},
        {"opponent on turn, F5 refused",
         {win::VK_F5, LeftButton},
         true,
         false,
         Bits({ActionCameraMode, ActionCameraMoveTurn})},
        {"balls rolling", {}, false, true, Bits({ActionCameraMode, ActionCameraLook})},
        {"balls rolling, Ctrl: no mode", {win::VK_CONTROL}, false, true, 0},
        {"balls rolling, Ctrl and F1", {win::VK_CONTROL, win::VK_F1}, false, true, Bits({ActionQuickHelp})},
        {"balls rolling, Ctrl and Tab",
         {win::VK_CONTROL, win::VK_TAB},
         false,
         true,
         Bits({ActionCameraMode, ActionCameraLook})},
        {"opponent on turn while rolling, Ctrl",
         {win::VK_CONTROL},
         true,
         true,
         Bits({ActionCameraMode, ActionCameraLook})},
        {"letters are key code 0 and do nothing", {'A'}, false, false, Bits({ActionAimMode})},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called again here to clear the previous case's keys and state; the releases
        // below only tidy up.
        SetUp();
        situation.opponent = c.opponent;
        situation.rolling = c.rolling;
        for (uint32_t key : c.held)
            Press(key);
        // The action word is rebuilt on Update, not when a message arrives, so the check follows
        // an update.
        control().Update(0.016f);
        EXPECT_EQ(control().Actions(), c.expected);
        for (uint32_t key : c.held)
            Release(key);
    }
}

TEST_F(PlayControlTest, OtherSchemesLeaveEveryActionOff) {
    // Schemes 0, 1, 3 and 7 are all expected to give an empty action word. The scheme set last
    // stays in force until the next test's SetUp calls Init again.
    for (uint32_t scheme : {0u, 1u, 3u, 7u}) {
        SCOPED_TRACE(scheme);
        control().Init(scheme);
        Press(win::VK_TAB);
        Press(LeftButton);
        control().Update(0.016f);
        EXPECT_EQ(control().Actions(), 0u);
        // The key state records held keys whatever the scheme; index 14 must be held after these
        // two presses.
        EXPECT_TRUE(control().IsKeyHeld(14));
        Release(win::VK_TAB);
        Release(LeftButton);
    }
}

TEST_F(PlayControlTest, WheelGivesWholeNotchesOnlyOncePerUpdate) {
    struct WheelCase {
        std::vector<int16_t> deltas;
        int32_t steps;
    } cases[] = {
        {{240}, 2}, {{-119}, 0}, {{119}, 0}, {{120}, 1}, {{-360}, -3}, {{60, 60}, 0}, {{120, 240, -120}, 2},
    };
    for (const WheelCase& c : cases) {
        for (int16_t delta : c.deltas)
            Wheel(delta);
        control().Update(0.016f);
        EXPECT_EQ(control().WheelSteps(), c.steps) << "first delta " << c.deltas.front();
        // The steps are handed out by a single update; the next update reports 0 unless new wheel
        // messages arrived.
        control().Update(0.016f);
        EXPECT_EQ(control().WheelSteps(), 0);
    }
}

// Keys add ±1 on the axes and the sum is scaled to length one: two axes give 1/√2 ≈ 0.7071 each
// and three give 1/√3 ≈ 0.5774. Opposite keys cancel to the zero vector, which stays zero rather
// than being divided by its length.
TEST_F(PlayControlTest, MovementVectorHasLengthOneOrZero) {
    struct MoveCase {
        std::vector<uint32_t> keys;
        float x, y, z;
    } cases[] = {
        {{}, 0, 0, 0},
        {{win::VK_UP}, 0, 0, 1},
        {{win::VK_NUMPAD2}, 0, 0, -1},
        {{win::VK_UP, win::VK_PRIOR}, 0, 0.70710678f, 0.70710678f},
        {{win::VK_NUMPAD4, win::VK_NUMPAD3}, -0.70710678f, -0.70710678f, 0},
        {{win::VK_UP, win::VK_DOWN}, 0, 0, 0},
        {{win::VK_NUMPAD6, win::VK_NUMPAD8, win::VK_NUMPAD9}, 0.57735027f, 0.57735027f, 0.57735027f},
    };
    for (const MoveCase& c : cases) {
        for (uint32_t key : c.keys)
            Press(key);
        control().Update(0.016f);
        EXPECT_NEAR(control().MoveX(), c.x, 1e-6f);
        EXPECT_NEAR(control().MoveY(), c.y, 1e-6f);
        EXPECT_NEAR(control().MoveZ(), c.z, 1e-6f);
        for (uint32_t key : c.keys)
            Release(key);
    }
}

// Precision takes effect from the update after the one that sees Shift down. The first update
// gives the full (30, −20) and MoveZ 1, the next one scales by 0.1 to (3, −2) and 0.1. After the
// release, the scaling lasts one more update.
TEST_F(PlayControlTest, PrecisionScalesFromTheUpdateAfterShiftWentDown) {
    MoveCursorBy(30, -20);
    Press(win::VK_SHIFT);
    Press(win::VK_UP);
    control().Update(0.016f);
    EXPECT_FLOAT_EQ(control().MouseDeltaX(), 30.0f);
    EXPECT_FLOAT_EQ(control().MouseDeltaY(), -20.0f);
    EXPECT_FLOAT_EQ(control().MoveZ(), 1.0f);
    EXPECT_TRUE(control().IsActive(ActionPrecision));

    MoveCursorBy(30, -20);
    control().Update(0.016f);
    EXPECT_FLOAT_EQ(control().MouseDeltaX(), 3.0f);
    EXPECT_FLOAT_EQ(control().MouseDeltaY(), -2.0f);
    EXPECT_FLOAT_EQ(control().MoveZ(), 0.1f);

    Release(win::VK_SHIFT);
    MoveCursorBy(30, 0);
    control().Update(0.016f);
    EXPECT_FLOAT_EQ(control().MouseDeltaX(), 3.0f) << "the release takes effect one update later";
    MoveCursorBy(30, 0);
    control().Update(0.016f);
    EXPECT_FLOAT_EQ(control().MouseDeltaX(), 30.0f);
    Release(win::VK_UP);
}

TEST_F(PlayControlTest, WindowPositionSetsTheCentreAndMouseLookHoldsThePointerWhileRendering) {
    // The window sits at x 100, y 50 and measures 641 × 481. With integer halves the centre is 100
    // + 320 = 420 and 50 + 240 = 290.
    win::WINDOWPOS position{nullptr, nullptr, 100, 50, 641, 481, 0};
    control().MsgProc(nullptr, win::WM_WINDOWPOSCHANGED, 0, reinterpret_cast<win::LPARAM>(&position));
    EXPECT_EQ(control().Centre().x, 420);
    EXPECT_EQ(control().Centre().y, 290);

    struct LookCase {
        const char* name;
        bool locked, renderActive, relative;
    } cases[] = {
        {"locked while rendering", true, true, true},
        {"unlocked by an open window", false, true, false},
        {"locked but not rendering", true, false, false},
        {"locked while rendering again", true, true, true},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        control().LockCursor(c.locked);
        situation.renderActive = c.renderActive;
        control().Update(0.016f);
        EXPECT_EQ(win::GetRelativeMouseMode(), c.relative);
        // The movement is measured from where the last update left the cursor, in either mode.
        MoveCursorBy(7, -3);
        control().Update(0.016f);
        EXPECT_FLOAT_EQ(control().MouseDeltaX(), 7.0f);
        EXPECT_FLOAT_EQ(control().MouseDeltaY(), -3.0f);
    }
    // With rendering off, relative mode must be released again so the desktop gets a normal
    // pointer back.
    situation.renderActive = false;
    control().Update(0.016f);
    EXPECT_FALSE(win::GetRelativeMouseMode());
}

// The test window needs a procedure; it hands every message to the default one.
win::LRESULT PassMessages(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    return win::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(PlayControlTest, CaptureLastsWhileAnyButtonIsHeld) {
    win::WNDCLASS windowClass;
    windowClass.lpfnWndProc = &PassMessages;
    windowClass.lpszClassName = "PlayControlCaptureTest";
    ASSERT_TRUE(win::RegisterClass(windowClass));
    // A message-only window is enough to own the mouse capture; it is never shown.
    win::HWND window = win::CreateWindowEx(0, "PlayControlCaptureTest", "", 0, 0, 0, 0, 0, win::HWND_MESSAGE);
    ASSERT_NE(window, nullptr);

    // The first button down captures the mouse for the window named in the message.
    Press(RightButton, window);
    EXPECT_EQ(win::GetCapture(), window);
    Press(LeftButton, window);
    Release(LeftButton, window);
    EXPECT_EQ(win::GetCapture(), window) << "the right button is still held";
    control().Update(0.016f);
    EXPECT_EQ(control().Actions(), Bits({ActionAimMode, ActionTilt}));
    // Capture is released only when the last held button goes up.
    Release(RightButton, window);
    EXPECT_EQ(win::GetCapture(), nullptr);

    win::DestroyWindow(window);
    win::UnregisterClass("PlayControlCaptureTest");
}

TEST_F(PlayControlTest, ActivationForgetsKeysHeldAcrossTheSwitch) {
    Press(win::VK_TAB);
    Press(LeftButton);
    Wheel(240);
    // Deactivation (wParam 0) keeps the held Tab and left button, so the next update still reports
    // the camera move-turn actions.
    control().MsgProc(nullptr, win::WM_ACTIVATEAPP, 0, 0);
    control().Update(0.016f);
    EXPECT_EQ(control().Actions(), Bits({ActionCameraMode, ActionCameraMoveTurn})) << "deactivation keeps keys";

    // Activation clears the key state and the action word at once, before any update, and drops
    // the wheel steps waiting for the next update.
    control().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(control().KeyState(), 0u);
    EXPECT_EQ(control().Actions(), 0u);
    control().Update(0.016f);
    EXPECT_EQ(control().Actions(), Bits({ActionAimMode}));
    EXPECT_EQ(control().WheelSteps(), 0);

    Press(win::VK_TAB);
    // Showing the window clears keys held before it, as activation does, so the Tab press is
    // forgotten.
    control().MsgProc(nullptr, win::WM_SHOWWINDOW, 1, 0);
    control().Update(0.016f);
    EXPECT_EQ(control().Actions(), Bits({ActionAimMode}));
}

TEST_F(PlayControlTest, GameKeysAreTheBoundKeysAndTheCaretKeys) {
    // Besides the bound keys, the game keys include the caret keys (Home, End and the arrows) and
    // VK_OEM_102.
    for (uint32_t key :
         {win::VK_END,     win::VK_HOME,    win::VK_LEFT,  win::VK_RIGHT,  win::VK_UP,       win::VK_DOWN,
          win::VK_F1,      win::VK_F4,      win::VK_F5,    win::VK_ADD,    win::VK_SUBTRACT, win::VK_TAB,
          win::VK_SHIFT,   win::VK_CONTROL, win::VK_MENU,  win::VK_PRIOR,  win::VK_NEXT,     win::VK_NUMPAD2,
          win::VK_NUMPAD9, win::VK_OEM_3,   win::VK_OEM_5, win::VK_OEM_102})
        EXPECT_TRUE(control().IsGameKey(key)) << key;
    // Letters, digits, Return, Space and the numpad 0 and 5 keys are not game keys.
    for (uint32_t key : {uint32_t('A'), uint32_t('Z'), uint32_t('0'), uint32_t('9'), win::VK_RETURN, win::VK_SPACE,
                         win::VK_NUMPAD0, win::VK_NUMPAD5})
        EXPECT_FALSE(control().IsGameKey(key)) << key;
}

TEST_F(PlayControlTest, ScalerKeysAreHeldInTheKeyState) {
    Press(win::VK_ADD);
    Press(win::VK_SUBTRACT);
    // The plus and minus keys of the numpad are held at key indices 18 and 19.
    EXPECT_TRUE(control().IsKeyHeld(18));
    EXPECT_TRUE(control().IsKeyHeld(19));
    Release(win::VK_ADD);
    EXPECT_FALSE(control().IsKeyHeld(18));
    Release(win::VK_SUBTRACT);
    EXPECT_EQ(control().KeyState(), 0u);
}

}  // namespace
