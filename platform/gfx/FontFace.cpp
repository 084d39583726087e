/*
 * Loads a FreeType face at a pixel size and rasterises 8-bit characters on demand into one square
 * greyscale atlas held in memory, which is mirrored into a GL texture. GetGlyph caches each byte's
 * metrics and atlas position. Render packs new bitmaps left to right in rows and marks the atlas
 * stale. Texture uploads the whole atlas again whenever it is stale and a GL context is current.
 * DropTexture forgets the GL texture but keeps the glyphs, so the next Texture call rebuilds it
 * from the atlas, and all faces share one FreeType library created on first use.
 */
#include "platform/gfx/FontFace.h"

#include "platform/sys/CodePage.h"

#include "platform/gfx/GlContext.h"

#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

// Created once, on the first call; if FreeType fails to start it stays null, and every Open then
// returns null.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

} // namespace

uint32_t Cp1252ToUnicode(unsigned char character) {
    // The unassigned bytes keep their own value, so every byte still asks the font for a glyph.
    const uint32_t codePoint = sys::Cp1252CodePoint(character);
    // A zero from the table counts as unmapped unless the byte itself is 0.
    return codePoint != 0 || character == 0 ? codePoint : character;
}

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int height) {
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), path.c_str(), 0, &face) != 0) return nullptr;
    std::unique_ptr<FontFace> made(new FontFace());
    // The face is stored before sizing, so a failed FT_Set_Pixel_Sizes still frees it through the
    // destructor when made goes out of scope.
    made->face_ = face;
    int cell = face->ascender - face->descender;
    // A positive height is the whole ascender-to-descender cell, scaled back to an em size. For
    // example, 2048 units per em, a 2288-unit cell and height 20 give round(20 * 2048 / 2288) = 18
    // pixels. A negative height is used as the pixel size directly, and 0 gives 16.
    int pixels = height > 0 ? std::max(1, int(std::lround(double(height) * face->units_per_EM / (cell > 0 ? cell : face->units_per_EM))))
                            : (height < 0 ? -height : 16);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) return nullptr;
    made->ascent_ = int(face->size->metrics.ascender >> 6);
    // The metrics are 26.6 fixed point, so shifting right by 6 gives whole pixels; the descender
    // is negative, so the difference is the full line height.
    made->lineHeight_ = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
    made->atlas_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    return made;
}

FontFace::~FontFace() {
    DropTexture();
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

const Glyph& FontFace::GetGlyph(unsigned char character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) return found->second;
    return glyphs_[character] = Render(character);
}

Glyph FontFace::Render(unsigned char character) {
    Glyph glyph;
    FT_Face face = static_cast<FT_Face>(face_);
    if (FT_Load_Char(face, Cp1252ToUnicode(character), FT_LOAD_RENDER) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = int(slot->advance.x >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(slot->bitmap.width);
    glyph.height = int(slot->bitmap.rows);
    // Rows are packed with a 1-pixel gap. When a glyph and its gap would pass the right edge,
    // packing moves to x 1 on a new row, one pixel below the tallest glyph of the row just
    // finished.
    if (penX_ + glyph.width + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // A glyph that is wider than a row, or that no longer fits below, keeps its advance but gets
    // no bitmap, so the text still spaces correctly.
    if (glyph.width + 2 > kAtlasSize || penY_ + glyph.height + 1 > kAtlasSize) {
        glyph.width = glyph.height = 0;  // the texture is full: the glyph only advances
        return glyph;
    }
    glyph.atlasX = penX_;
    glyph.atlasY = penY_;
    for (int row = 0; row < glyph.height; ++row)
        std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, glyph.width, &atlas_[size_t(penY_ + row) * kAtlasSize + size_t(penX_)]);
    penX_ += glyph.width + 1;
    rowHeight_ = std::max(rowHeight_, glyph.height);
    textureStale_ = true;
    return glyph;
}

uint32_t FontFace::Texture() {
    if (!GlContextCurrent()) return 0;
    if (!texture_) glGenTextures(1, &texture_);
    if (!textureStale_) return texture_;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Alignment 1 lets the upload read rows of any byte length; this setting is left in place
    // after the call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    textureStale_ = false;
    return texture_;
}

void FontFace::DropTexture() {
    // Without a current context the name is only forgotten, not deleted. Marking the atlas stale
    // makes the next Texture call create a new texture and upload the full atlas.
    if (texture_ && GlContextCurrent()) glDeleteTextures(1, &texture_);
    texture_ = 0;
    textureStale_ = true;
}

} // namespace gfx
