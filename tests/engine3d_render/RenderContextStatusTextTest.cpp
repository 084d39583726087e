// The start-up and pause texts on the real OpenGL device (SDL's offscreen driver, llvmpipe): painted
// before a device exists and through the device's own context once it does, which goes on working.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "FakeDirect3D.h"
#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DeviceGl.h"
#include "tests/support/window/ShownPixels.h"

using namespace gfx;

namespace {

// The strip is the bottom 40 rows of the 600-row window; everything above it must stay unlit.
constexpr int kStripTop = 600 - 40;

// What the window's OpenGL framebuffer holds (the offscreen driver keeps it after a swap).
ShownPixels ShownThroughContext() {
    ShownPixels shown;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &shown.width, &shown.height);
    std::vector<uint32_t> rows(static_cast<size_t>(shown.width) * shown.height);
    GLint previous = 0;
    // The current read binding is saved and restored, so reading the window leaves the device's
    // own framebuffer state as it was.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA with 8_8_8_8_REV packs each pixel as 0xAARRGGBB, the same layout as a D3DCOLOR.
    glReadPixels(0, 0, shown.width, shown.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // OpenGL returns rows bottom first; walking y downward stores the pixels top row first, with
    // alpha masked off.
    for (int y = shown.height - 1; y >= 0; --y)
        for (int x = 0; x < shown.width; ++x)
            shown.pixels.push_back(rows[static_cast<size_t>(y) * shown.width + x] & 0xFFFFFF);
    return shown;
}

// Clears every frame to its colour; keeps what the window showed when the application's objects were made.
class StatusApplication : public RecordingApplication {
public:
    D3DCOLOR colour = 0x005F554B;
    ShownPixels shownAtCreate;

    // Captured before the base call, so it shows what the window displayed at the moment the
    // application's objects were made again.
    bool OnCreateDevice() override {
        shownAtCreate = ShownThroughContext();
        return RecordingApplication::OnCreateDevice();
    }
    void FrameRender() override {
        RecordingApplication::FrameRender();
        RenderContext::GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
    }
};

// The device draws: a frame cleared to the colour is in the back buffer and in the window.
void ExpectFrameShown(RenderContext& context, StatusApplication& application, D3DCOLOR colour) {
    // Set before rendering so FrameRender clears to this colour.
    application.colour = colour;
    ASSERT_TRUE(context.RenderFrame());
    std::vector<D3DCOLOR> back;
    ASSERT_EQ(RenderContext::GetDevice()->ReadBackBuffer(&back), S_OK);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.front() & 0xFFFFFF, colour);
    EXPECT_EQ(back.back() & 0xFFFFFF, colour);
    ShownPixels shown = ShownThroughContext();
    EXPECT_EQ(shown.At(0, 0), colour);
    // The bottom-centre pixel lies in the status strip, so a drawn frame must cover any text left
    // there.
    EXPECT_EQ(shown.At(shown.width / 2, shown.height - 1), colour) << "the status strip is painted over";
}

// Requires an 800x600 window with nothing lit above the strip and exactly this many text lines
// inside it.
void ExpectStatusText(const ShownPixels& shown, int lines) {
    ASSERT_EQ(shown.width, 800);
    ASSERT_EQ(shown.height, 600);
    EXPECT_TRUE(shown.LitRows(0, kStripTop).empty()) << "black above the strip";
    EXPECT_EQ(shown.LineCount(kStripTop, 600), lines);
}

class RenderContextStatusText : public testing::Test {
protected:
    void SetUp() override {
        // A closed window leaves its pause level behind (the process would be ending).
        while (context.RenderPauseCount() > 0 || context.TimePauseCount() > 0)
            context.Pause(false, false);
        context.SetApplication(&application);
        ASSERT_TRUE(context.CreateDirect3D());
        ASSERT_TRUE(context.CreateMainWindow("PellowVuva Billiards", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 800, 600));
    }
    // Close runs while the application is still attached, so its lost and destroy callbacks reach
    // it.
    void TearDown() override {
        context.Close();
        context.SetApplication(nullptr);
    }

    RenderContext& context = RenderContext::Instance();
    StatusApplication application;
};

}  // namespace

// The two-line text is drawn through a window DC before any device exists; the device created
// afterwards on that window must still render.
TEST_F(RenderContextStatusText, WindowWithoutDeviceShowsTheTextAndThenCarriesTheDevice) {
    win::HWND window = context.GetWindow();
    win::ShowWindow(window, win::SW_SHOW);
    win::HDC dc = win::GetDC(window);
    context.DrawStatusText(dc, "PellowVuva Billiards\r\nInitialization. Please wait...");
    ASSERT_TRUE(win::ReleaseDC(window, dc));
    ExpectStatusText(ShownPixels::OfWindowSurface(window), 2);

    ASSERT_TRUE(context.CreateDevice(true));
    ExpectFrameShown(context, application, 0x005F554B);
}

TEST_F(RenderContextStatusText, StartUpTextOnRecreationAndPausedTextWhileLostLeaveTheDeviceWorking) {
    ASSERT_TRUE(context.CreateDevice(true));
    ExpectFrameShown(context, application, 0x005F554B);

    DeviceSettings settings = *context.GetSettings();
    // Forces recreation, so OnCreateDevice captures what the window showed at that moment, which
    // should be the two-line start-up text.
    ASSERT_TRUE(context.ChangeDevice(settings, nullptr, true, false));
    ExpectStatusText(application.shownAtCreate, 2);
    ExpectFrameShown(context, application, 0x00203040);

    RenderContext::GetDevice()->SimulateLoss(1);
    EXPECT_TRUE(context.RenderFrame());
    ASSERT_TRUE(context.IsDeviceLost());
    // Pausing while lost and then repainting through the message loop should draw the one-line
    // paused text.
    context.Pause(false, true);
    win::InvalidateRect(context.GetWindow(), nullptr, false);
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE))
        win::DispatchMessage(&msg);
    ExpectStatusText(ShownThroughContext(), 1);
    // After the text is drawn, the device's back-buffer framebuffer must still be bound for
    // drawing, or later frames would not reach it.
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    EXPECT_EQ(static_cast<unsigned>(drawFramebuffer),
              static_cast<DeviceGl*>(RenderContext::GetDevice())->BackBufferFramebuffer());

    context.Pause(false, false);
    // After unpausing, the first RenderFrame still finds the device lost; ExpectFrameShown's
    // RenderFrame then resets it and draws.
    EXPECT_FALSE(context.RenderFrame()) << "the first test still finds the device lost";
    ExpectFrameShown(context, application, 0x00A0B0C0);
    EXPECT_FALSE(context.IsDeviceLost());
}
