// A surfaceless device for the tests of textures, meshes, effects and render targets.
#pragma once

#include "platform/gfx/Direct3D.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/Texture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Gives each test a fresh 64 x 64 windowed device. The process-wide DrawState singleton is reset
// on both sides, so render state cannot carry from one test into the next.
class GfxDeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_direct3D = gfx::Direct3DCreate9(gfx::D3D_SDK_VERSION);
        ASSERT_NE(m_direct3D, nullptr);
        gfx::D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.BackBufferFormat = gfx::D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = gfx::D3DSWAPEFFECT_DISCARD;
        params.Windowed = 1;
        params.EnableAutoDepthStencil = 1;
        params.AutoDepthStencilFormat = gfx::D3DFMT_D24X8;
        // The null window handle leaves the device without a window surface; an ASSERT in SetUp
        // ends the test before its body runs.
        ASSERT_EQ(m_direct3D->CreateDevice(0, gfx::D3DDEVTYPE_HAL, nullptr, gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                           &params, &m_device),
                  gfx::S_OK);
        gfx::DrawState::Instance().Reset();
    }

    void TearDown() override {
        gfx::DrawState::Instance().Reset();
        // DrawState is reset before the device is dropped, so nothing in it is left pointing at
        // the old device's objects.
        m_device.reset();
    }

    // Level 0 of a texture as ARGB values, top row first.
    static std::vector<uint32_t> ReadTexture(gfx::IDirect3DTexture9* texture) {
        gfx::D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        // The size_t cast widens the product before multiplying, so a large width times height
        // cannot wrap in 32 bits.
        std::vector<uint32_t> pixels(size_t(desc.Width) * desc.Height);
        glBindTexture(GL_TEXTURE_2D, texture->GlName());
        // BGRA unsigned bytes, read as a uint32_t on a little-endian host, give 0xAARRGGBB, the
        // same layout as the test colour constants.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }

    // An uncompressed 32-bit TGA image, top row first.
    static std::vector<uint8_t> Tga(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
        // An 18-byte header: byte 2 = 2 selects uncompressed true-colour, and bytes 12 to 15 are
        // width and height little-endian, so sizes above 65535 are truncated. Byte 16 gives 32
        // bits per pixel.
        std::vector<uint8_t> file(18, 0);
        file[2] = 2;
        file[12] = uint8_t(width);
        file[13] = uint8_t(width >> 8);
        file[14] = uint8_t(height);
        file[15] = uint8_t(height >> 8);
        file[16] = 32;
        file[17] = 0x28;  // top-left origin, eight alpha bits
        for (uint32_t c : argb)
            file.insert(file.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
        return file;
    }

    gfx::Device* Device() { return m_device.get(); }

    std::unique_ptr<gfx::Direct3D> m_direct3D;
    std::shared_ptr<gfx::Device> m_device;
};
