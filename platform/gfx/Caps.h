// Device capabilities: the part of the Direct3D 9 record that the programs read.
#pragma once

#include "platform/gfx/Direct3DTypes.h"

namespace gfx {

constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;

// Texture filter capabilities.
constexpr DWORD D3DPTFILTERCAPS_MINFPOINT = 0x00000100;
// Each flag is a single bit, so several can be OR-ed into one capability field and tested with &.
constexpr DWORD D3DPTFILTERCAPS_MINFLINEAR = 0x00000200;
constexpr DWORD D3DPTFILTERCAPS_MIPFPOINT = 0x00010000;
constexpr DWORD D3DPTFILTERCAPS_MIPFLINEAR = 0x00020000;
constexpr DWORD D3DPTFILTERCAPS_MAGFPOINT = 0x01000000;
constexpr DWORD D3DPTFILTERCAPS_MAGFLINEAR = 0x02000000;

// Texture capabilities.
constexpr DWORD D3DPTEXTURECAPS_ALPHA = 0x00000004;
constexpr DWORD D3DPTEXTURECAPS_MIPMAP = 0x00004000;
constexpr DWORD D3DPTEXTURECAPS_CUBEMAP = 0x00000800;
constexpr DWORD D3DPTEXTURECAPS_MIPCUBEMAP = 0x00010000;

// Puts the major version in bits 8 to 15 and the minor in the low byte. D3DVS_VERSION(2, 0) is
// 0xFFFE0200. Pixel shader values differ only in the top half.
inline constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) { return 0xFFFE0000 | (major << 8) | minor; }
inline constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) { return 0xFFFF0000 | (major << 8) | minor; }

// Every field starts at 0, so a field that is never filled in reports no capability and no limit.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType = static_cast<D3DDEVTYPE>(0);
    UINT AdapterOrdinal = 0;
    DWORD DevCaps = 0;
    UINT PresentationIntervals = 0;
    DWORD TextureCaps = 0;
    DWORD TextureFilterCaps = 0;
    DWORD CubeTextureFilterCaps = 0;
    DWORD MaxTextureWidth = 0;
    DWORD MaxTextureHeight = 0;
    DWORD MaxAnisotropy = 0;
    DWORD MaxSimultaneousTextures = 0;
    DWORD MaxPrimitiveCount = 0;
    DWORD MaxVertexIndex = 0;
    DWORD MaxStreams = 0;
    DWORD VertexShaderVersion = 0;
    DWORD PixelShaderVersion = 0;
};

}  // namespace gfx
