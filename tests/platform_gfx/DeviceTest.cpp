// The OpenGL device: creation on a window and without one, clear and read back, reset between window
// and full screen, the loss switch, and the adapter's format answers.
#include <gtest/gtest.h>

#include "platform/gfx/Direct3D.h"
#include "platform/win/Win.h"

using namespace gfx;

namespace {

// Passes every message to the default handler; the tests use the window only for its client size
// and as the device's target.
win::LRESULT Procedure(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    return win::DefWindowProc(window, message, wParam, lParam);
}

class DeviceTest : public ::testing::Test {
protected:
    // Stops the test before any body runs if no Direct3D object is created for D3D_SDK_VERSION.
    void SetUp() override {
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
    }

    void TearDown() override {
        // The device is released before its window is destroyed and its class unregistered. window
        // stays null in tests that never call OpenWindow, and those skip this step.
        device.reset();
        if (window) {
            win::DestroyWindow(window);
            win::UnregisterClass("DeviceTestWindow");
        }
    }

    win::HWND OpenWindow() {
        win::WNDCLASS windowClass;
        windowClass.style = win::CS_OWNDC;
        windowClass.lpfnWndProc = &Procedure;
        windowClass.lpszClassName = "DeviceTestWindow";
        win::RegisterClass(windowClass);
        // The windowed test expects its back buffer to take exactly this 160 x 120 size.
        window = win::CreateWindowEx(0, "DeviceTestWindow", "device", win::WS_OVERLAPPED | win::WS_CAPTION, 10, 10, 160,
                                     120, nullptr);
        return window;
    }

    // Width and height 0 ask the device to take the window's client size and write it back into
    // the parameters, as the windowed test checks. D24X8 gives depth without stencil.
    D3DPRESENT_PARAMETERS Windowed(UINT width, UINT height) {
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = width;
        params.BackBufferHeight = height;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.hDeviceWindow = window;
        params.Windowed = 1;
        params.EnableAutoDepthStencil = 1;
        params.AutoDepthStencilFormat = D3DFMT_D24X8;
        params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return params;
    }

    HRESULT Create(D3DPRESENT_PARAMETERS* params) {
        // Uses the member window, which is null unless OpenWindow ran, so most tests create a
        // device without a window.
        return direct3D->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, params, &device);
    }

    std::vector<D3DCOLOR> Pixels() {
        std::vector<D3DCOLOR> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), S_OK);
        // Masks off the top byte, which an X8 format leaves undefined, so comparisons see colour
        // only.
        for (D3DCOLOR& p : pixels)
            p &= 0x00FFFFFF;
        return pixels;
    }

    std::unique_ptr<Direct3D> direct3D;
    std::shared_ptr<Device> device;
    win::HWND window = nullptr;
};

}  // namespace

TEST_F(DeviceTest, SurfacelessDeviceClearsWholeTargetsRectanglesAndViewports) {
    D3DPRESENT_PARAMETERS params = Windowed(8, 4);
    ASSERT_EQ(Create(&params), S_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x005F554B, 1.0f, 0), S_OK);
    // An 8 x 4 back buffer holds 32 pixels, all in the clear colour.
    EXPECT_EQ(Pixels(), std::vector<D3DCOLOR>(32, 0x5F554B));

    D3DRECT topLeft{0, 0, 2, 1};
    // One rectangle covering columns 0 and 1 of row 0; index 8 is column 0 of row 1 and stays
    // untouched.
    EXPECT_EQ(device->Clear(1, &topLeft, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), S_OK);
    std::vector<D3DCOLOR> pixels = Pixels();
    EXPECT_EQ(pixels[0], 0x0000FFu) << "the top row comes first";
    EXPECT_EQ(pixels[1], 0x0000FFu);
    EXPECT_EQ(pixels[2], 0x5F554Bu);
    EXPECT_EQ(pixels[8], 0x5F554Bu);

    D3DVIEWPORT9 bottomRight{4, 2, 4, 2, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&bottomRight), S_OK);
    // With no rectangles the clear covers only the viewport, columns 4 to 7 of rows 2 and 3. Index
    // 31 is row 3, column 7, inside it, while 3 * 8 + 3 is row 3, column 3, outside it.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0), S_OK);
    pixels = Pixels();
    EXPECT_EQ(pixels[31], 0xFF0000u);
    EXPECT_EQ(pixels[3 * 8 + 3], 0x5F554Bu);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL) << "D24X8 has no stencil";

    // A second BeginScene inside a scene is refused, and so is EndScene when no scene is open.
    EXPECT_EQ(device->BeginScene(), S_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), S_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, WindowedDeviceTakesTheClientSizeAndResetsToFullScreenAndBack) {
    ASSERT_NE(OpenWindow(), nullptr);
    D3DPRESENT_PARAMETERS params = Windowed(0, 0);
    ASSERT_EQ(Create(&params), S_OK);
    // The zero sizes were filled from the 160 x 120 client area and written back into params.
    EXPECT_EQ(params.BackBufferWidth, 160u);
    EXPECT_EQ(params.BackBufferHeight, 120u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(device->GetBackBufferDesc(0, &desc), S_OK);
    EXPECT_EQ(desc.Width, 160u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00123456, 1.0f, 0), S_OK);
    EXPECT_EQ(device->Present(), S_OK);
    EXPECT_EQ(Pixels()[160 * 120 - 1], 0x123456u);

    D3DDISPLAYMODE mode;
    ASSERT_EQ(direct3D->GetAdapterDisplayMode(0, &mode), S_OK);
    D3DPRESENT_PARAMETERS full = Windowed(mode.Width, mode.Height);
    full.Windowed = 0;
    full.BackBufferFormat = mode.Format;
    ASSERT_EQ(device->Reset(&full), S_OK);
    ASSERT_EQ(device->GetBackBufferDesc(0, &desc), S_OK);
    EXPECT_EQ(desc.Width, mode.Width);
    EXPECT_EQ(desc.Height, mode.Height);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00ABCDEF, 1.0f, 0), S_OK);
    EXPECT_EQ(device->Present(), S_OK);
    EXPECT_EQ(Pixels().back(), 0xABCDEFu);

    D3DPRESENT_PARAMETERS back = Windowed(0, 0);
    ASSERT_EQ(device->Reset(&back), S_OK);
    EXPECT_EQ(back.BackBufferWidth, 160u);
    D3DPRESENT_PARAMETERS bad = Windowed(0, 0);
    bad.BackBufferFormat = D3DFMT_A16B16G16R16;
    EXPECT_EQ(device->Reset(&bad), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00010203, 1.0f, 0), S_OK)
        << "a failed reset keeps the old buffers";
    EXPECT_EQ(Pixels()[0], 0x010203u);
}

TEST_F(DeviceTest, SimulatedLossIsLostThenNotResetUntilReset) {
    D3DPRESENT_PARAMETERS params = Windowed(4, 4);
    ASSERT_EQ(Create(&params), S_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), S_OK);
    // With 2, the third TestCooperativeLevel call is the first to report not-reset; the Present
    // and Reset in between do not shorten the loss. Reset fails while the device reports lost and
    // succeeds once it reports not-reset.
    device->SimulateLoss(2);
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Reset(&params), S_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), S_OK);
    EXPECT_EQ(device->Present(), S_OK);
}

TEST_F(DeviceTest, AdapterAnswersFormatAndTypeChecks) {
    // An SDK version the implementation does not accept gives nullptr.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    // Only adapter 0 exists. It offers the hardware type with hardware vertex processing and
    // immediate presentation, but not the reference type.
    EXPECT_EQ(direct3D->GetAdapterCount(), 1u);
    D3DCAPS9 caps;
    ASSERT_EQ(direct3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), S_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(direct3D->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);

    D3DDISPLAYMODE mode;
    ASSERT_EQ(direct3D->GetAdapterDisplayMode(0, &mode), S_OK);
    EXPECT_GT(mode.Width, 0u);
    struct TypeCase {
        D3DFORMAT display, backBuffer;
        BOOL windowed;
        HRESULT expected;
    };
    // Full-screen display formats X8R8G8B8 and R5G6B5 take a back buffer of the same format, and
    // X8R8G8B8 also takes an A8R8G8B8 one. A mismatched 16-bit pair, an alpha display format and a
    // windowed 10-bit mode are refused, while windowed use of the current mode is allowed.
    const TypeCase types[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0, S_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 0, S_OK},
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0, S_OK},
        {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, 0, D3DERR_NOTAVAILABLE},
        {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0, D3DERR_NOTAVAILABLE},
        {D3DFMT_A2R10G10B10, D3DFMT_A2R10G10B10, 1, D3DERR_NOTAVAILABLE},
        {mode.Format, mode.Format, 1, S_OK},
    };
    for (const TypeCase& c : types)
        EXPECT_EQ(direct3D->CheckDeviceType(0, D3DDEVTYPE_HAL, c.display, c.backBuffer, c.windowed), c.expected)
            << c.display << " " << c.backBuffer;
    // Each offered depth format passes both the format check and the match with an X8R8G8B8
    // target; D32 is not offered.
    const D3DFORMAT depthOffered[] = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    for (D3DFORMAT depth : depthOffered) {
        EXPECT_EQ(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, depth),
                  S_OK);
        EXPECT_EQ(direct3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, depth), S_OK);
    }
    EXPECT_EQ(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                          D3DFMT_D32),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                          D3DFMT_A8R8G8B8),
              S_OK);
}
