// The lobby's window on a desktop with a window manager (Xvfb and openbox), as a player meets it when
// started with "window": the player sizes it larger and then below its smallest size, which it keeps,
// with the surface scaled into it each time; Ctrl and a left-button drag move it; the window manager
// shows the program's icon. Pictures of the window at both sizes and of the icon lie beside the test.
#include "platform/draw2d/Image.h"
#include "tests/e2e/LobbyClient.h"
#include "tests/support/process/ChildProcess.h"
#include "tests/support/desktop/XDesktop.h"
#include "tests/support/desktop/XvfbDisplay.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWait = 60;
constexpr const char* kTitle = "PellowVuva Billiards";
// The lobby's smallest outer size: a 512 x 384 surface with the window layer's frame and caption.
constexpr int kSmallestWidth = 512 + 4;
constexpr int kSmallestHeight = 384 + 4 + 19;
constexpr int kGrownWidth = 1000;
constexpr int kGrownHeight = 750;

// The places the lobby reported ("window <x> <y> <width> <height>", its outer rectangle), in order.
std::vector<XDesktop::Geometry> ReportedPlaces(const std::string& output) {
    std::vector<XDesktop::Geometry> places;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        XDesktop::Geometry place;
        std::istringstream words(line);
        std::string word;
        if (words >> word >> place.x >> place.y >> place.width >> place.height && word == "window")
            places.push_back(place);
    }
    return places;
}

// The window's picture is the client area's size and shows the scaled surface, not one colour.
void ExpectWindowPicture(const std::string& name, int width, int height) {
    const draw2d::Image window = draw2d::Image::FromFile(PicturePath(name) + ".window.png");
    EXPECT_EQ(window.Width(), width) << name;
    EXPECT_EQ(window.Height(), height) << name;
    std::set<uint32_t> colours;
    for (int y = 0; y < window.Height(); y += 5)
        for (int x = 0; x < window.Width(); x += 5)
            colours.insert(window.Pixel(x, y));
    EXPECT_GT(colours.size(), 50u) << name << " shows too little";
}

class LobbyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("e2e-window-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_display = std::make_unique<XvfbDisplay>(m_folder.string(), XvfbDisplay::WindowManager::Openbox);
        ASSERT_TRUE(m_display->Ok()) << m_display->Errors();
        m_desktop = std::make_unique<XDesktop>(m_display->Name());
        ASSERT_TRUE(m_desktop->Ok());
    }

    void TearDown() override {
        m_desktop.reset();
        m_display.reset();
        fs::remove_all(m_folder);
    }

    XDesktop::Geometry Client(XDesktop::WindowId window) const {
        XDesktop::Geometry geometry;
        m_desktop->ClientGeometry(window, &geometry);
        return geometry;
    }

    XDesktop::Geometry Outer(XDesktop::WindowId window) const {
        XDesktop::Geometry geometry;
        m_desktop->OuterGeometry(window, &geometry);
        return geometry;
    }

    fs::path m_folder;
    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<XDesktop> m_desktop;
};

TEST_F(LobbyWindow, IsSizedToItsSmallestSizeDraggedWithCtrlAndShowsTheIcon) {
    const std::string moved = (m_folder / "moved").string();
    LobbyClient lobby((m_folder / "player").string(), m_display->Environment());
    ChildProcess& run = lobby.Start(
        {"await 1 20000", "dialog",
         "awaitwindow client " + std::to_string(kGrownWidth) + " " + std::to_string(kGrownHeight) + " 60000",
         "mouse move 5 5", "shot " + PicturePath("e2e_window_grown.png"), "window",
         "awaitwindow outer " + std::to_string(kSmallestWidth) + " " + std::to_string(kSmallestHeight) + " 60000",
         "shot " + PicturePath("e2e_window_smallest.png"), "window", "awaitfile " + moved + " 60000", "window",
         "quit"});
    ASSERT_TRUE(run.WaitForOutput("dialog 1", kWait)) << run.Output();
    XDesktop::WindowId window = 0;
    ASSERT_TRUE(XDesktop::Await([&] { return (window = m_desktop->FindWindow(kTitle)) != 0; }, kWait));
    // The pointer waits outside the window, so that no item glows in the pictures.
    m_desktop->MovePointer(0, 0);
    int left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(XDesktop::Await([&] { return m_desktop->FrameExtents(window, &left, &right, &top, &bottom); }, kWait));
    ASSERT_TRUE(XDesktop::Await([&] { return m_desktop->IsActive(window); }, kWait));

    // The task bar's and the window manager's icon is the program's picture, not a flat square.
    const XDesktop::Icon icon = m_desktop->LargestIcon(window);
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    EXPECT_EQ(icon.argb.front() >> 24, 0u) << "transparent around the badge";
    EXPECT_EQ(icon.argb[32 * 64 + 32] >> 24, 0xFFu);
    EXPECT_GT(std::set<uint32_t>(icon.argb.begin(), icon.argb.end()).size(), 100u);
    std::vector<uint32_t> pixels = icon.argb;
    draw2d::Image::FromArgb(pixels.data(), icon.width, icon.height).SavePng(PicturePath("e2e_lobby_icon.png"));

    m_desktop->RequestClientSize(window, kGrownWidth, kGrownHeight);
    ASSERT_TRUE(XDesktop::Await([&] { return ReportedPlaces(run.Output()).size() == 1; }, kWait)) << run.Output();
    EXPECT_EQ(ReportedPlaces(run.Output())[0], Outer(window));

    m_desktop->RequestClientSize(window, 300, 200);
    ASSERT_TRUE(XDesktop::Await([&] { return ReportedPlaces(run.Output()).size() == 2; }, kWait)) << run.Output();
    const XDesktop::Geometry smallest = Outer(window);
    EXPECT_EQ(smallest.width, kSmallestWidth);
    EXPECT_EQ(smallest.height, kSmallestHeight);
    EXPECT_EQ(ReportedPlaces(run.Output())[1], smallest);

    // Ctrl and the left button drag the window by any point of its surface.
    const XDesktop::Geometry start = Client(window);
    const int x = start.x + start.width / 2, y = start.y + start.height / 2;
    m_desktop->MovePointer(x, y);
    m_desktop->Key(XK_Control_L, true);
    m_desktop->LeftButton(true);
    for (int step = 1; step <= 4; ++step) {
        m_desktop->MovePointer(x + 25 * step, y + 5 * step);
        ASSERT_TRUE(XDesktop::Await(
            [&] { return Client(window).x == start.x + 25 * step && Client(window).y == start.y + 5 * step; }, kWait))
            << "step " << step << ": " << Client(window).x << ", " << Client(window).y << "\n"
            << run.Output();
    }
    m_desktop->LeftButton(false);
    m_desktop->Key(XK_Control_L, false);
    std::ofstream(moved) << "moved\n";
    ASSERT_EQ(run.Wait(kWait), 0) << run.Output();
    EXPECT_EQ(run.Output().find("test script:"), std::string::npos) << run.Output();
    const XDesktop::Geometry end = ReportedPlaces(run.Output()).back();
    EXPECT_EQ(end.x, smallest.x + 100);
    EXPECT_EQ(end.y, smallest.y + 20);
    EXPECT_EQ(end.width, kSmallestWidth) << "a drag moves without sizing";

    ExpectWindowPicture("e2e_window_grown.png", kGrownWidth, kGrownHeight);
    ExpectWindowPicture("e2e_window_smallest.png", kSmallestWidth - left - right, kSmallestHeight - top - bottom);
}

}  // namespace
