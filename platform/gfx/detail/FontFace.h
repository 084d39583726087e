// One FreeType face at one pixel size with its glyph texture: glyphs are rendered on first use and
// packed in rows into a 512 x 512 texture of coverage values.
#pragma once

#include "platform/gfx/Direct3DTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;  // from the baseline up to the bitmap's top edge
    int width = 0;
    int height = 0;
    int atlasX = 0;
    int atlasY = 0;
};

class FontFace {
public:
    static std::unique_ptr<FontFace> Open(const std::string& path, int height);
    ~FontFace();

    const Glyph& GetGlyph(unsigned char character);
    int Ascent() const { return m_ascent; }
    int LineHeight() const { return m_lineHeight; }
    // The glyph texture, made or refreshed for the glyphs rendered so far; 0 without a context.
    uint32_t Texture();
    void DropTexture();

    static constexpr int kAtlasSize = 512;

private:
    FontFace() = default;
    Glyph Render(unsigned char character);

    void* m_face = nullptr;
    int m_ascent = 0;
    int m_lineHeight = 0;
    std::map<unsigned char, Glyph> m_glyphs;
    std::vector<uint8_t> m_atlas;
    int m_penX = 1;
    int m_penY = 1;
    int m_rowHeight = 0;
    uint32_t m_texture = 0;
    bool m_textureStale = true;
};

// The Unicode code point of a Windows-1252 character.
uint32_t Cp1252ToUnicode(unsigned char character);

}  // namespace gfx
