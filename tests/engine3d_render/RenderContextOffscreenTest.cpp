// End to end on the real OpenGL device (SDL's offscreen driver, llvmpipe): window, full-screen device,
// clear and read back, switching to a window and back, a forced loss recovered through the callbacks.
#include <gtest/gtest.h>

#include "FakeDirect3D.h"
#include "engine3d/render/RenderContext.h"

using namespace gfx;
using Calls = std::vector<std::string>;

namespace {
// Clears colour and depth every frame, so reading the back buffer shows that the device really
// drew.
class ClearingApplication : public RecordingApplication {
public:
    void FrameRender() override {
        RecordingApplication::FrameRender();
        RenderContext::GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x005F554B, 1.0f, 0);
    }
};

// Masks off alpha to compare RGB only; an empty read gives 0, which fails the colour check rather
// than indexing an empty vector.
D3DCOLOR CornerPixel() {
    std::vector<D3DCOLOR> pixels;
    EXPECT_EQ(RenderContext::GetDevice()->ReadBackBuffer(&pixels), S_OK);
    return pixels.empty() ? 0 : pixels.back() & 0x00FFFFFF;
}
}  // namespace

TEST(RenderContextOffscreen, OpensClearsTogglesAndRecoversALostDevice) {
    ClearingApplication application;
    RenderContext& context = RenderContext::Instance();
    context.SetApplication(&application);
    ASSERT_TRUE(context.CreateDirect3D());
    ASSERT_TRUE(context.CreateMainWindow("PellowVuva Billiards", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 800, 600));
    ASSERT_TRUE(context.CreateDevice(false));
    D3DDISPLAYMODE mode;
    RenderContext::GetDirect3D()->GetAdapterDisplayMode(0, &mode);
    // CreateDevice(false) makes a full-screen device.
    EXPECT_EQ(context.GetBackBufferDesc().Width, mode.Width) << "full screen takes the display's size";
    EXPECT_TRUE(context.RenderFrame());
    EXPECT_EQ(CornerPixel(), 0x5F554Bu);

    ASSERT_TRUE(context.ToggleFullScreen());
    EXPECT_TRUE(context.IsWindowed());
    EXPECT_EQ(context.GetBackBufferDesc().Width, 800u);
    EXPECT_EQ(context.GetBackBufferDesc().Height, 600u);
    EXPECT_TRUE(context.RenderFrame());
    EXPECT_EQ(CornerPixel(), 0x5F554Bu);
    ASSERT_TRUE(context.ToggleFullScreen());
    EXPECT_FALSE(context.IsWindowed());
    // Drops the toggle callbacks so the loss check below sees only the frames that follow.
    application.Take();

    // The first RenderFrame renders and then finds the loss, the second fails while lost, and the
    // third resets through OnLostDevice and OnResetDevice and renders again.
    RenderContext::GetDevice()->SimulateLoss(1);
    EXPECT_TRUE(context.RenderFrame());
    EXPECT_TRUE(context.IsDeviceLost());
    EXPECT_FALSE(context.RenderFrame());
    EXPECT_TRUE(context.RenderFrame());
    EXPECT_FALSE(context.IsDeviceLost());
    EXPECT_EQ(application.Take(),
              (Calls{"FrameMove", "FrameRender", "OnLostDevice", "OnResetDevice", "FrameMove", "FrameRender"}));
    EXPECT_EQ(CornerPixel(), 0x5F554Bu);

    // Close runs OnLostDevice before OnDestroyDevice.
    context.Close();
    EXPECT_EQ(application.Take(), (Calls{"OnLostDevice", "OnDestroyDevice"}));
    // The application is a local about to be destroyed, so the singleton must not keep pointing at
    // it.
    context.SetApplication(nullptr);
}
