// A sizable window on a real X display with a window manager (Xvfb and openbox): the player sizes it
// through the window manager and the procedure's smallest size holds; a drag that the procedure's hit
// test calls the caption moves it; the window manager and the task bar get the class's icon.
// Each case starts its own display and, since SDL's video starts once per process, must be the first
// to use video in its process (as CTest runs every case).
#include <SDL.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "RecordingWindow.h"
#include "platform/draw2d/Graphics.h"
#include "tests/support/desktop/XDesktop.h"
#include "tests/support/desktop/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace win;

constexpr int kWait = 20;
// The procedure's smallest outer size.
constexpr int kSmallestWidth = 400;
constexpr int kSmallestHeight = 300;
constexpr int kIconResource = 7;

// The rectangles WM_SIZING brought, before the procedure kept its smallest size.
std::vector<RECT> g_sizingAsked;

LRESULT Answer(const Recorded& message) {
    if (message.message == WM_SIZING) {
        auto* rect = reinterpret_cast<RECT*>(message.lParam);
        g_sizingAsked.push_back(*rect);
        rect->right = std::max(rect->right, rect->left + kSmallestWidth);
        rect->bottom = std::max(rect->bottom, rect->top + kSmallestHeight);
        return 1;
    }
    if (message.message == WM_NCHITTEST && (GetAsyncKeyState(VK_CONTROL) & 0x8000) &&
        (GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        return HTCAPTION;
    return DefWindowProc(message.window, message.message, message.wParam, message.lParam);
}

// A picture with depth: a shaded ball on a transparent ground, so that any loss of colour or alpha shows.
draw2d::Image TestIcon() {
    draw2d::Image image(32, 32);
    draw2d::Graphics g(image);
    g.FillEllipse({2, 2, 28, 28}, 0xFF1E5AA8);
    g.FillEllipse({6, 6, 14, 12}, 0xC0FFFFFF);
    g.FillRect({0, 28, 32, 4}, draw2d::Brush::Solid(0x80C03020));
    return image;
}

// Where the window layer looks for this program's icon of that number.
std::string IconFile(int resourceId) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    return (program.parent_path() / "Icons" / (program.stem().string() + "-" + std::to_string(resourceId) + ".png"))
        .string();
}

// Not run by CTest for now: about one start in ten, SDL's X11 driver waits without end for the map
// notice of a window that the test process opens right after openbox starts (the lobby's own window,
// opened by a program started later, never showed it: tests/e2e/LobbyWindowTest.cpp covers the same
// sizing, dragging and icon). Run by hand with --gtest_also_run_disabled_tests.
class DISABLED_WindowOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            GTEST_SKIP() << "video already started in this process; run this case alone";
        m_folder = fs::temp_directory_path() / ("platform-win-desktop-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_display = std::make_unique<XvfbDisplay>(m_folder.string(), XvfbDisplay::WindowManager::Openbox);
        ASSERT_TRUE(m_display->Ok()) << m_display->Errors();
        setenv("DISPLAY", m_display->Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        m_desktop = std::make_unique<XDesktop>(m_display->Name());
        ASSERT_TRUE(m_desktop->Ok());
    }

    void TearDown() override {
        m_window.reset();
        // Before the display goes: SDL would find its connection gone and end the process.
        if (m_display && SDL_WasInit(SDL_INIT_VIDEO))
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_desktop.reset();
        m_display.reset();
        fs::remove_all(m_folder);
    }

    // The window shown, framed and focused by the window manager.
    void Open(HICON icon = nullptr) {
        g_sizingAsked.clear();
        m_window = std::make_unique<RecordingWindow>(WS_OVERLAPPEDWINDOW, 0, icon);
        ASSERT_NE(m_window->Handle(), nullptr);
        // The window asks for its smallest size whenever it gets a sizing frame, here with the answer set.
        RecordingWindow::answer = &Answer;
        SetWindowLong(m_window->Handle(), GWL_STYLE, WS_OVERLAPPED | WS_CAPTION);
        SetWindowLong(m_window->Handle(), GWL_STYLE, WS_OVERLAPPEDWINDOW);
        SetWindowText(m_window->Handle(), "Desktop test window");
        ShowWindow(m_window->Handle(), SW_SHOWNORMAL);
        ASSERT_TRUE(Await([&] { return (m_id = m_desktop->FindWindow("Desktop test window")) != 0; }));
        int left = 0, right = 0, top = 0, bottom = 0;
        ASSERT_TRUE(Await([&] { return m_desktop->FrameExtents(m_id, &left, &right, &top, &bottom); }));
        ASSERT_TRUE(Await([&] { return m_desktop->IsActive(m_id); }));
    }

    bool Await(const std::function<bool()>& condition) {
        return XDesktop::Await(condition, kWait, [&] {
            if (m_window)
                m_window->Pump();
        });
    }

    XDesktop::Geometry Client() const {
        XDesktop::Geometry geometry;
        m_desktop->ClientGeometry(m_id, &geometry);
        return geometry;
    }

    XDesktop::Geometry Outer() const {
        XDesktop::Geometry geometry;
        m_desktop->OuterGeometry(m_id, &geometry);
        return geometry;
    }

    // The layer's outer rectangle as the procedure sees it, once it agrees with the display.
    bool LayerAgrees() {
        RECT rect;
        const XDesktop::Geometry outer = Outer();
        return GetWindowRect(m_window->Handle(), &rect) && rect.left == outer.x && rect.top == outer.y &&
               rect.right - rect.left == outer.width && rect.bottom - rect.top == outer.height;
    }

    fs::path m_folder;
    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<XDesktop> m_desktop;
    std::unique_ptr<RecordingWindow> m_window;
    XDesktop::WindowId m_id = 0;
};

TEST_F(DISABLED_WindowOnDesktop, ThePlayerSizesTheWindowDownToTheProceduresSmallestSize) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_FALSE(g_sizingAsked.empty());
    EXPECT_EQ(g_sizingAsked.front().right, g_sizingAsked.front().left) << "the limit is asked with an empty rectangle";

    m_window->log.clear();
    g_sizingAsked.clear();
    m_desktop->RequestClientSize(m_id, 700, 520);
    ASSERT_TRUE(Await([&] { return Client().width == 700 && Client().height == 520; }));
    ASSERT_TRUE(Await([&] { return !m_window->Of(WM_SIZE).empty() && LayerAgrees(); }));
    ASSERT_FALSE(g_sizingAsked.empty()) << "the player's size reaches the procedure";
    EXPECT_EQ(g_sizingAsked.back().right - g_sizingAsked.back().left, Outer().width);

    m_desktop->RequestClientSize(m_id, 120, 90);
    ASSERT_TRUE(Await([&] { return Outer().width == kSmallestWidth && Outer().height == kSmallestHeight; }))
        << Outer().width << " x " << Outer().height;
    ASSERT_TRUE(Await([&] { return LayerAgrees(); }));
    // The window manager itself kept the limit: no smaller size ever reached the window.
    for (const RECT& asked : g_sizingAsked) {
        EXPECT_GE(asked.right - asked.left, kSmallestWidth);
        EXPECT_GE(asked.bottom - asked.top, kSmallestHeight);
    }
}

TEST_F(DISABLED_WindowOnDesktop, ADragOnWhatTheHitTestCallsTheCaptionMovesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const XDesktop::Geometry start = Client();
    const int x = start.x + start.width / 2, y = start.y + start.height / 2;
    m_desktop->MovePointer(x, y);
    ASSERT_TRUE(Await([&] { return !m_window->Of(WM_MOUSEMOVE).empty(); }));

    // Without Ctrl the press is the client area's.
    m_desktop->LeftButton(true);
    m_desktop->LeftButton(false);
    ASSERT_TRUE(Await([&] { return !m_window->Of(WM_LBUTTONUP).empty(); }));
    EXPECT_EQ(m_window->Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(m_window->Of(WM_ENTERSIZEMOVE).empty());

    m_window->log.clear();
    m_desktop->Key(XK_Control_L, true);
    ASSERT_TRUE(Await([&] { return GetAsyncKeyState(VK_CONTROL) & 0x8000; }));
    m_desktop->LeftButton(true);
    ASSERT_TRUE(Await([&] { return !m_window->Of(WM_ENTERSIZEMOVE).empty(); }));
    for (int step = 1; step <= 4; ++step) {
        m_desktop->MovePointer(x + 25 * step, y + 10 * step);
        ASSERT_TRUE(Await([&] { return Client().x == start.x + 25 * step && Client().y == start.y + 10 * step; }))
            << "step " << step << ": " << Client().x << ", " << Client().y;
    }
    m_desktop->LeftButton(false);
    m_desktop->Key(XK_Control_L, false);
    ASSERT_TRUE(Await([&] { return !m_window->Of(WM_EXITSIZEMOVE).empty(); }));
    EXPECT_EQ(Client().x, start.x + 100);
    EXPECT_EQ(Client().y, start.y + 40);
    EXPECT_EQ(Client().width, start.width);
    EXPECT_FALSE(m_window->Of(WM_MOVING).empty());
    EXPECT_TRUE(m_window->Of(WM_LBUTTONDOWN).empty()) << "a press on the caption is not the client area's";
    EXPECT_TRUE(Await([&] { return LayerAgrees(); }));
}

TEST_F(DISABLED_WindowOnDesktop, TheWindowManagerShowsTheClassIcon) {
    const draw2d::Image picture = TestIcon();
    fs::create_directories(fs::path(IconFile(kIconResource)).parent_path());
    ASSERT_TRUE(picture.SavePng(IconFile(kIconResource)));
    EXPECT_EQ(LoadIconResource(kIconResource + 1), nullptr) << "a number with no picture has no icon";
    const HICON icon = LoadIconResource(kIconResource);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconResource(kIconResource), icon) << "loaded once";
    ASSERT_NO_FATAL_FAILURE(Open(icon));

    const XDesktop::Icon shown = m_desktop->LargestIcon(m_id);
    ASSERT_EQ(shown.width, 32);
    ASSERT_EQ(shown.height, 32);
    const draw2d::Image file = draw2d::Image::FromFile(IconFile(kIconResource));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(shown.argb[static_cast<size_t>(y * 32 + x)], file.Pixel(x, y)) << x << ", " << y;
    std::vector<uint32_t> pixels = shown.argb;
    draw2d::Image::FromArgb(pixels.data(), shown.width, shown.height).SavePng(PicturePath("platform_win_icon.png"));
}

}  // namespace
