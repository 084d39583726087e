// SDL input as window messages: key codes and lParam layout, characters in Windows-1252, mouse, activation.
#include <gtest/gtest.h>

#include <SDL.h>

#include "RecordingWindow.h"
#include "platform/win/SdlBackEnd.h"
#include "platform/sys/CodePage.h"

using namespace win;

namespace {

// Fixture around a shown RecordingWindow whose class takes double clicks; the Push helpers queue
// hand-built SDL events addressed to the window's SDL id, and Pump turns them into window messages
// recorded in the static RecordingWindow::log.
class EventTranslatorTest : public ::testing::Test {
protected:
    // Showing and pumping first, then clearing the log, keeps the messages of creation and showing
    // out of each test's records.
    void SetUp() override {
        ShowWindow(window.Handle(), SW_SHOW);
        window.Pump();
        RecordingWindow::log.clear();
    }

    uint32_t SdlId() { return SDL_GetWindowID(SdlWindowOf(window.Handle())); }

    void PushKey(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SdlId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    void PushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SdlId();
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        SDL_PushEvent(&event);
    }

    void PushButton(Uint8 button, bool down, int x, int y, Uint8 clicks = 1) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SdlId();
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    void PushMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SdlId();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }

    void PushWindowEvent(Uint8 which) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SdlId();
        event.window.event = which;
        SDL_PushEvent(&event);
    }

    RecordingWindow window{WS_OVERLAPPED | WS_CAPTION, CS_DBLCLKS};
};

struct KeyCase {
    SDL_Scancode scancode;
    bool down;
    Uint16 mod;
    UINT message;
    WPARAM virtualKey;
    LPARAM lParam;
};

}  // namespace

TEST_F(EventTranslatorTest, KeysCarryVirtualKeyScanCodeAndFlags) {
    // lParam follows the Windows layout: repeat count in bits 0–15, scan code in 16–23, extended
    // flag in bit 24, Alt context in 29, previous state in 30, transition in 31. So 0xC01E0001 is
    // A released: count 1, scan 0x1E, bits 30 and 31 set; 0x201C0001 adds bit 29 for Alt;
    // 0x014B0001 sets the extended bit for the arrow key. F10 alone becomes a system key-down,
    // while Alt held with Ctrl yields a plain key-down with bit 29 clear.
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, true, KMOD_NONE, WM_KEYDOWN, 'A', 0x001E0001},
        {SDL_SCANCODE_A, false, KMOD_NONE, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u)},
        {SDL_SCANCODE_RETURN, true, KMOD_LALT, WM_SYSKEYDOWN, VK_RETURN, 0x201C0001},
        {SDL_SCANCODE_LEFT, true, KMOD_NONE, WM_KEYDOWN, VK_LEFT, 0x014B0001},
        {SDL_SCANCODE_F10, true, KMOD_NONE, WM_SYSKEYDOWN, VK_F10, 0x00440001},
        {SDL_SCANCODE_KP_8, true, KMOD_NONE, WM_KEYDOWN, VK_NUMPAD8, 0x00480001},
        {SDL_SCANCODE_GRAVE, true, KMOD_NONE, WM_KEYDOWN, VK_OEM_3, 0x00290001},
        {SDL_SCANCODE_F4, true, KMOD_LALT | KMOD_LCTRL, WM_KEYDOWN, VK_F4, 0x003E0001},
    };
    // Each case starts from an empty log and releases its key afterwards, so the global key state
    // carries nothing into the next case; only the first recorded message is checked.
    for (const KeyCase& c : cases) {
        RecordingWindow::log.clear();
        PushKey(c.scancode, c.down, c.mod);
        window.Pump();
        ASSERT_FALSE(RecordingWindow::log.empty()) << SDL_GetScancodeName(c.scancode);
        const Recorded& r = RecordingWindow::log.front();
        EXPECT_EQ(r.message, c.message) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(r.wParam, c.virtualKey) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(static_cast<uint32_t>(r.lParam), static_cast<uint32_t>(c.lParam)) << SDL_GetScancodeName(c.scancode);
        PushKey(c.scancode, false);
        window.Pump();
    }
}

TEST_F(EventTranslatorTest, HeldKeysRepeatAndShowInTheKeyState) {
    PushKey(SDL_SCANCODE_SPACE, true);
    // The second down carries SDL's repeat flag, which must appear as KF_REPEAT_BIT in lParam; the
    // first down must not have it.
    PushKey(SDL_SCANCODE_SPACE, true, KMOD_NONE, true);
    window.Pump();
    auto downs = window.Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_FALSE(downs[0].lParam & KF_REPEAT_BIT);
    EXPECT_TRUE(downs[1].lParam & KF_REPEAT_BIT);
    // The high bit of GetAsyncKeyState shows a held key; after the key-up the whole value is zero.
    EXPECT_NE(GetAsyncKeyState(VK_SPACE) & 0x8000, 0);
    PushKey(SDL_SCANCODE_SPACE, false);
    window.Pump();
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);
}

TEST_F(EventTranslatorTest, ATestDriverHoldsAndReleasesButtonsLikeAPerson) {
    // SetAsyncKeyState sets a key's held state directly, with no event, and GetAsyncKeyState reads
    // it back.
    SetAsyncKeyState(VK_LBUTTON, true);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    SetAsyncKeyState(VK_LBUTTON, false);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    SetAsyncKeyState(300, true);
    EXPECT_EQ(GetAsyncKeyState(300), 0) << "codes outside the key table are ignored";
}

TEST_F(EventTranslatorTest, TypedTextArrivesAsWindows1252Characters) {
    // One text event of four characters yields WM_CHAR only for the three the code page holds,
    // each as its one-byte value in wParam; the fourth is dropped.
    PushText("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD");  // a, e acute, euro sign, a character outside the code page
    PushKey(SDL_SCANCODE_BACKSPACE, true);
    window.Pump();
    auto chars = window.Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].wParam, WPARAM('a'));
    EXPECT_EQ(chars[1].wParam, 0xE9u);
    EXPECT_EQ(chars[2].wParam, 0x80u);
    EXPECT_EQ(chars[3].wParam, WPARAM(VK_BACK)) << "Backspace gets its character from TranslateMessage";

    // Each three-byte sequence here becomes one byte, and the plain letter between them passes
    // unchanged.
    EXPECT_EQ(sys::Utf8ToCp1252("\xE2\x80\x9Cq\xE2\x80\x9D"), "\x93q\x94");
    EXPECT_EQ(sys::Utf8ToCp1252("\xC3"), "") << "a cut sequence is dropped";
    EXPECT_EQ(sys::Utf8ToCp1252("x\x80y"), "xy") << "a stray continuation byte is dropped";
}

TEST_F(EventTranslatorTest, TypedCharactersCarryTheScanCodeOfTheirKey) {
    PushKey(SDL_SCANCODE_W, true);
    PushText("w");
    PushKey(SDL_SCANCODE_W, false);
    PushKey(SDL_SCANCODE_2, true);
    // The quote is typed while the 2 key is down, so its scan code maps back to '2' though the
    // character is not '2'.
    PushText("\"");
    window.Pump();
    auto chars = window.Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    // WM_CHAR keeps the scan code in bits 16–23 of lParam, the same place as key messages; 0x11
    // maps back to 'W'.
    EXPECT_EQ((chars[0].lParam >> 16) & 0xFF, 0x11);
    EXPECT_EQ(MapVirtualKeyA(UINT((chars[0].lParam >> 16) & 0xFF), MAPVK_VSC_TO_VK), UINT('W'));
    EXPECT_EQ(MapVirtualKeyA(UINT((chars[1].lParam >> 16) & 0xFF), MAPVK_VSC_TO_VK), UINT('2'));
    PushKey(SDL_SCANCODE_2, false);
    window.Pump();
}

TEST_F(EventTranslatorTest, MouseMessagesFollowHitTestAndCursorMessages) {
    // Four SDL events; the expected order shows all eight hit-test and cursor messages coming
    // before the four client messages.
    PushMotion(10, 12);
    PushButton(SDL_BUTTON_LEFT, true, 10, 12);
    PushButton(SDL_BUTTON_LEFT, false, 10, 12);
    PushButton(SDL_BUTTON_RIGHT, true, 11, 13, 2);
    window.Pump();
    std::vector<UINT> order;
    for (const Recorded& r : RecordingWindow::log)
        order.push_back(r.message);
    std::vector<UINT> expected = {WM_NCHITTEST, WM_SETCURSOR,   WM_NCHITTEST, WM_SETCURSOR,
                                  WM_NCHITTEST, WM_SETCURSOR,   WM_NCHITTEST, WM_SETCURSOR,
                                  WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDBLCLK};
    EXPECT_EQ(order, expected);
    auto down = window.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    // lParam packs client x and y, 10 and 12 as pushed; wParam holds the buttons down, here only
    // the left.
    EXPECT_EQ(GetXLParam(down[0].lParam), 10);
    EXPECT_EQ(GetYLParam(down[0].lParam), 12);
    EXPECT_EQ(down[0].wParam, MK_LBUTTON);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(window.Handle(), &cursor);
    // The cursor follows the last mouse event, the right press at 11, 13.
    EXPECT_EQ(cursor, (POINT{11, 13}));
    PushButton(SDL_BUTTON_RIGHT, false, 11, 13);
    window.Pump();
}

TEST_F(EventTranslatorTest, CaptureSkipsTheHitTestAndNonClientHitsAreNotDelivered) {
    // Answering every hit test with HTCAPTION puts the pointer over the caption, so the motion is
    // not delivered as a client WM_MOUSEMOVE.
    RecordingWindow::answer = [](const Recorded& r) -> LRESULT {
        return r.message == WM_NCHITTEST ? HTCAPTION : DefWindowProc(r.window, r.message, r.wParam, r.lParam);
    };
    PushMotion(5, 5);
    window.Pump();
    EXPECT_TRUE(window.Of(WM_MOUSEMOVE).empty());

    // With capture set, motion goes straight to the capturing window: no hit test is sent and the
    // move arrives.
    SetCapture(window.Handle());
    EXPECT_EQ(GetCapture(), window.Handle());
    RecordingWindow::log.clear();
    PushMotion(6, 7);
    window.Pump();
    EXPECT_TRUE(window.Of(WM_NCHITTEST).empty());
    ASSERT_EQ(window.Of(WM_MOUSEMOVE).size(), 1u);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EventTranslatorTest, WheelAndActivation) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SdlId();
    // y = -2 notches gives a wheel delta of -2 × 120 = -240 in the high word of wParam.
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The repeated focus loss changes nothing, so one deactivation and one activation are
    // reported.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window.Pump();
    auto wheels = window.Of(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(GetWheelDeltaWParam(wheels[0].wParam), -240);
    auto activations = window.Of(WM_ACTIVATEAPP);
    ASSERT_EQ(activations.size(), 2u) << "only changes of activation are reported";
    EXPECT_EQ(activations[0].wParam, 0u);
    EXPECT_EQ(activations[1].wParam, 1u);
    auto commands = window.Of(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u) << "the close button is the close command";
    // Windows uses the low four bits of the command internally, so they are masked before
    // comparing with SC_CLOSE (0xF060).
    EXPECT_EQ(commands[0].wParam & 0xFFF0, 0xF060u);
    EXPECT_EQ(window.Of(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(window.Handle())) << "the default procedure closes the window";
}

TEST_F(EventTranslatorTest, MouseLookMovesTheCursorByTheMotionWithoutBounds) {
    // The motion to 10, 10 fixes a starting point inside the window before relative mode begins.
    SetCursorPos(0, 0);
    PushMotion(10, 10);
    window.Pump();
    POINT before{};
    ASSERT_TRUE(GetCursorPos(&before));

    SetRelativeMouseMode(true);
    EXPECT_TRUE(GetRelativeMouseMode());
    for (int step = 0; step < 3; ++step) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SdlId();
        // The held pointer's point stays put; only the relative motion counts.
        event.motion.x = 10;
        event.motion.y = 10;
        // Three steps of -4000 and 7 add up to -12000 and +21; the result lies far outside the
        // screen, and the test expects it kept unclamped.
        event.motion.xrel = -4000;
        event.motion.yrel = 7;
        SDL_PushEvent(&event);
    }
    window.Pump();
    POINT after{};
    ASSERT_TRUE(GetCursorPos(&after));
    EXPECT_EQ(after.x, before.x - 12000);
    EXPECT_EQ(after.y, before.y + 21);

    SetRelativeMouseMode(false);
    EXPECT_FALSE(GetRelativeMouseMode());
    // Leaving relative mode, the motion to 10, 10 puts the cursor back where it started.
    PushMotion(10, 10);
    window.Pump();
    ASSERT_TRUE(GetCursorPos(&after));
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}
