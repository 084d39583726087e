// Fonts over FreeType, drawn as glyph quads from a glyph texture. Texts are 8-bit Windows-1252;
// "Arial" is Liberation Sans from the installation's Fonts/ folder.
#pragma once

#include "platform/gfx/Direct3DTypes.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/Types.h"

#include <map>
#include <memory>
#include <string>

namespace gfx {

class Device;

constexpr DWORD DT_TOP = 0x000;
constexpr DWORD DT_LEFT = 0x000;
constexpr DWORD DT_CENTER = 0x001;
constexpr DWORD DT_RIGHT = 0x002;
constexpr DWORD DT_VCENTER = 0x004;
constexpr DWORD DT_BOTTOM = 0x008;
constexpr DWORD DT_WORDBREAK = 0x010;
constexpr DWORD DT_SINGLELINE = 0x020;
constexpr DWORD DT_NOCLIP = 0x100;
constexpr DWORD DT_CALCRECT = 0x400;

constexpr UINT FW_NORMAL = 400;
constexpr UINT FW_BOLD = 700;
constexpr UINT FW_EXTRABOLD = 800;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FF_DONTCARE = 0;

class FontFace;

class ID3DXFont : public RefCounted {
public:
    ID3DXFont(Device* device, std::unique_ptr<FontFace> face, UINT weight);

    // Draws text (count characters, all when negative) in rect with the DT_ format; with DT_CALCRECT
    // it only measures, widening or narrowing rect to the text. Returns the height of the text.
    int DrawTextA(void* sprite, const char* text, int count, win::RECT* rect, DWORD format, D3DCOLOR color);
    HRESULT PreloadTextA(const char* text, int count);
    HRESULT OnLostDevice();
    HRESULT OnResetDevice() { return S_OK; }
    UINT GetWeight() const { return m_weight; }
    int LineHeight() const;

private:
    ~ID3DXFont() override;

    Device* m_device;
    std::unique_ptr<FontFace> m_face;
    UINT m_weight;
};

// Height above 0 is the cell height in pixels, below 0 the character height, 0 a default of 16.
HRESULT D3DXCreateFontA(Device* device, int height, UINT width, UINT weight, UINT mipLevels, BOOL italic, DWORD charSet,
                        DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName,
                        ID3DXFont** font);

// Where the font files lie; "Fonts/" (relative to the working folder) unless a test moves it.
void SetFontFolder(const std::string& folder);

}  // namespace gfx
