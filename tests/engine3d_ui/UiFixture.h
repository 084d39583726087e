// A real device (SDL's offscreen window, llvmpipe) made through the render context, whose callbacks
// drive the resource controller as the game's do; a working folder holding the room's scene effect
// (with the interface's technique and fonts) and the textures of the interface tests.
#pragma once

#include "tests/support/resources/WorkingFolder.h"

#include "tests/support/render/ResourceApplication.h"
#include "engine3d/render/RenderContext.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/ResourceController.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

class UiFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        m_folder = std::make_unique<WorkingFolder>();
        std::ifstream room(PV_DIST_DIR "/BuilderData/rendermain_plaster_9ft.fx", std::ios::binary);
        std::stringstream effect;
        effect << room.rdbuf();
        effect << "\ntexture txtr_panel < string file = \"panel.tga\"; >;\ntexture txtr_button < string file = "
                  "\"button.tga\"; >;\n"
                  "texture txtr_arrow < string file = \"arrow.tga\"; >;\n"
                  "texture txtr_field < string file = \"field.tga\"; >;\n";
        WorkingFolder::Write("BuilderData/scene.fx", effect.str());
        WorkingFolder::Write("BuilderData/panel.tga", Tga(128, 64, &PanelTexel));
        WorkingFolder::Write("BuilderData/button.tga", Tga(64, 32, &ButtonTexel));
        WorkingFolder::Write("BuilderData/arrow.tga", Tga(64, 16, &ArrowTexel));
        WorkingFolder::Write("BuilderData/field.tga", Tga(128, 16, &FieldTexel));
        gfx::SetFontFolder(PV_DIST_DIR "/Fonts/");
        m_context.SetApplication(&m_application);
        ASSERT_TRUE(m_context.CreateDirect3D());
        ASSERT_TRUE(m_context.CreateMainWindow("interface", win::CW_USEDEFAULT, win::CW_USEDEFAULT, kWidth, kHeight));
    }

    void TearDown() override {
        m_context.Close();
        win::MSG msg;
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
        for (int i = 0; i < 8; ++i)
            m_context.Pause(false, false);
        m_context.SetApplication(nullptr);
        SceneController::Instance().Release();
        ResourceController::Instance().SetMainEffect(nullptr);
        ResourceController::Instance().ClosePack();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
        m_folder.reset();
    }

    // Registers the room's effect as the main effect, as the scene assembly does.
    void RegisterScene() {
        ResourceController::Instance().SetMainEffect(ResourceController::RegisterEffect("scene.fx"));
    }
    bool StartDevice() { return m_context.CreateDevice(true); }

    // Clears the back buffer to the colour, draws the render tree and reads the pixels back.
    std::vector<uint32_t> Draw(uint32_t background) {
        gfx::Device* device = RenderContext::GetDevice();
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, background, 1.0f, 0);
        device->BeginScene();
        SceneController::Instance().Render();
        device->EndScene();
        std::vector<gfx::D3DCOLOR> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), gfx::S_OK);
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[size_t(y) * kWidth + size_t(x)] | 0xFF000000;
    }

    // Polished dark walnut: fine grain running along x with a soft sheen towards the top.
    static uint32_t PanelTexel(int x, int y, int, int height) {
        double grain = 0.5 + 0.5 * std::sin(y * 0.9 + 3.0 * std::sin(x * 0.07) + std::sin(x * 0.23 + y * 0.11));
        double sheen = 1.0 - 0.35 * double(y) / double(height);
        auto channel = [&](double base) {
            return uint32_t(std::clamp(base * (0.75 + 0.25 * grain) * sheen, 0.0, 255.0));
        };
        return 0xFF000000 | (channel(118) << 16) | (channel(74) << 8) | channel(44);
    }

    // A brass plate: a vertical gradient with a bright bevel line at the top and a dark one below.
    static uint32_t ButtonTexel(int x, int y, int width, int height) {
        double light = 0.65 + 0.35 * (1.0 - double(y) / double(height)) + 0.04 * std::sin(x * 0.8);
        if (y == 0 || x == 0)
            light = 1.15;
        if (y == height - 1 || x == width - 1)
            light = 0.45;
        auto channel = [&](double base) { return uint32_t(std::clamp(base * light, 0.0, 255.0)); };
        return 0xFF000000 | (channel(196) << 16) | (channel(160) << 8) | channel(84);
    }

    // A gold arrow pointing right, with a soft edge, on a transparent ground.
    static uint32_t ArrowTexel(int x, int y, int width, int height) {
        const double cy = (height - 1) * 0.5, dy = std::fabs(y - cy);
        const double headStart = width * 0.6;
        const double halfWidth =
            x < headStart ? height * 0.16 : (height * 0.5) * (width - 1 - x) / (width - 1 - headStart);
        const double coverage = std::clamp(halfWidth - dy + 0.5, 0.0, 1.0);
        const double shade = 0.8 + 0.2 * (1.0 - dy / (cy + 1.0));
        auto channel = [&](double base) { return uint32_t(std::clamp(base * shade, 0.0, 255.0)); };
        return (uint32_t(coverage * 255.0) << 24) | (channel(240) << 16) | (channel(196) << 8) | channel(72);
    }

    // A sunken dark leather strip: shadowed along its top edge, lit along its bottom edge.
    static uint32_t FieldTexel(int x, int y, int, int height) {
        double light = 0.55 + 0.06 * std::sin(x * 1.7 + y * 2.3) + 0.04 * std::sin(x * 0.37);
        if (y == 0)
            light = 0.3;
        if (y == height - 1)
            light = 0.9;
        auto channel = [&](double base) { return uint32_t(std::clamp(base * light, 0.0, 255.0)); };
        return 0xFF000000 | (channel(92) << 16) | (channel(64) << 8) | channel(46);
    }

    // An uncompressed 32-bit TGA, top row first.
    static std::string Tga(int width, int height, uint32_t (*texel)(int, int, int, int)) {
        std::string file(18, '\0');
        file[2] = 2;
        file[12] = char(width & 0xFF);
        file[13] = char(width >> 8);
        file[14] = char(height & 0xFF);
        file[15] = char(height >> 8);
        file[16] = 32;
        file[17] = 0x28;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t c = texel(x, y, width, height);
                file += {char(c), char(c >> 8), char(c >> 16), char(c >> 24)};
            }
        return file;
    }

    std::unique_ptr<WorkingFolder> m_folder;
    ResourceApplication m_application;
    RenderContext& m_context = RenderContext::Instance();
};
