/*
 * Loads a FreeType face and renders single-byte Windows-1252 characters to glyph bitmaps on
 * demand. Open sizes the face and prepares a zeroed atlas. GetGlyph caches each character's Glyph
 * after Render has copied its bitmap into the next free place in the atlas. Texture uploads the
 * whole atlas whenever a render changed it, and DropTexture forgets the texture so the next
 * Texture call makes a fresh one.
 */
#include "platform/gfx/detail/FontFace.h"

#include "platform/sys/CodePage.h"

#include "platform/gfx/detail/GlContext.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

FT_Library Library() {
    // FreeType is initialised once for the process; if that fails, every Open returns null.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

}  // namespace

uint32_t Cp1252ToUnicode(unsigned char character) {
    // The unassigned bytes keep their own value, so every byte still asks the font for a glyph.
    const uint32_t codePoint = sys::Cp1252CodePoint(character);
    return codePoint != 0 || character == 0 ? codePoint : character;
}

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int height) {
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), path.c_str(), 0, &face) != 0)
        return nullptr;
    std::unique_ptr<FontFace> made(new FontFace());
    // The face belongs to made before anything else can fail, so an early return frees it through
    // the destructor.
    made->m_face = face;
    int cell = face->ascender - face->descender;
    // A positive height is the cell from ascender to descender, scaled to an em: height 20, 2048
    // units per em and a 2400-unit cell give 20 * 2048 / 2400, rounded to 17 pixels; a negative
    // height is the em size itself, and 0 gives 16.
    int pixels = height > 0 ? std::max(1, int(std::lround(double(height) * face->units_per_EM /
                                                          (cell > 0 ? cell : face->units_per_EM))))
                            : (height < 0 ? -height : 16);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0)
        return nullptr;
    // The size metrics are 26.6 fixed point; shifting by 6 drops the fraction.
    made->m_ascent = int(face->size->metrics.ascender >> 6);
    made->m_lineHeight = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
    made->m_atlas.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    return made;
}

FontFace::~FontFace() {
    DropTexture();
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
}

const Glyph& FontFace::GetGlyph(unsigned char character) {
    auto found = m_glyphs.find(character);
    if (found != m_glyphs.end())
        return found->second;
    // Failed renders are cached too, as empty glyphs, so each character is rendered at most once.
    return m_glyphs[character] = Render(character);
}

Glyph FontFace::Render(unsigned char character) {
    Glyph glyph;
    FT_Face face = static_cast<FT_Face>(m_face);
    if (FT_Load_Char(face, Cp1252ToUnicode(character), FT_LOAD_RENDER) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = int(slot->advance.x >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(slot->bitmap.width);
    glyph.height = int(slot->bitmap.rows);
    // Glyphs sit one blank pixel apart and from the atlas edge; a glyph that does not fit the rest
    // of the row starts a new row below the tallest glyph of the current one.
    if (m_penX + glyph.width + 1 > kAtlasSize) {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    if (glyph.width + 2 > kAtlasSize || m_penY + glyph.height + 1 > kAtlasSize) {
        glyph.width = glyph.height = 0;  // the texture is full: the glyph only advances
        return glyph;
    }
    glyph.atlasX = m_penX;
    glyph.atlasY = m_penY;
    for (int row = 0; row < glyph.height; ++row)
        std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, glyph.width,
                    &m_atlas[size_t(m_penY + row) * kAtlasSize + size_t(m_penX)]);
    m_penX += glyph.width + 1;
    m_rowHeight = std::max(m_rowHeight, glyph.height);
    m_textureStale = true;
    return glyph;
}

uint32_t FontFace::Texture() {
    if (!GlContextCurrent())
        return 0;
    if (!m_texture)
        glGenTextures(1, &m_texture);
    if (!m_textureStale)
        return m_texture;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The whole atlas goes up again, one coverage byte per texel in the red channel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, m_atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_textureStale = false;
    return m_texture;
}

void FontFace::DropTexture() {
    if (m_texture && GlContextCurrent())
        glDeleteTextures(1, &m_texture);
    m_texture = 0;
    // Marked stale so the next Texture call fills the new name it makes.
    m_textureStale = true;
}

}  // namespace gfx
