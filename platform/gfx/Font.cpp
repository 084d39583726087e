/*
 * Draws text on OpenGL behind the ID3DXFont calls. D3DXCreateFontA opens a face file chosen by
 * weight and italic. DrawTextA splits the text into lines with TextLayout, turns each visible
 * glyph into two clip-space triangles that sample the face's atlas, and draws them. It uses a
 * program and buffers held per font in a process-wide map and made on first draw. OnLostDevice,
 * which the destructor also runs, deletes those objects while a context is current and drops the
 * face's texture.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/detail/FontFace.h"
#include "platform/gfx/detail/GlContext.h"
#include "platform/gfx/detail/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace gfx {
namespace {

// Positions arrive already in clip space, so no matrix is applied.
const char kTextVertex[] = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
out vec2 uv;
void main() { gl_Position = vec4(position, 0.0, 1.0); uv = texCoord; }
)";

// The atlas red channel is coverage, and it scales only the alpha of the colour.
const char kTextFragment[] = R"(#version 330 core
uniform sampler2D glyphs;
uniform vec4 colour;
in vec2 uv;
out vec4 fragColour;
void main() { fragColour = vec4(colour.rgb, colour.a * texture(glyphs, uv).r); }
)";

// Read when a font is created, so SetFontFolder affects only later fonts. The folder must end in a
// separator, because the file name is appended directly.
std::string& FontFolder() {
    static std::string folder = "Fonts/";
    return folder;
}

// Liberation Sans is the one typeface the installation carries; it stands for "Arial" and any other name.
std::string FontFile(UINT weight, BOOL italic) {
    // A weight of 600 or more picks bold: 700 gives Bold, while 400 and 0 give Regular.
    std::string style = weight >= 600 ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    return FontFolder() + "LiberationSans-" + style + ".ttf";
}

// Width is in pixels: the sum of the glyph advances.
struct Line {
    std::string text;
    int width = 0;
};

// The program and vertex buffers of text drawing, per font, made on first draw.
struct TextDrawing {
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
};

// Never destroyed: a device released at exit (by a singleton made before the first text was drawn)
// still looks its fonts up here.
std::map<const ID3DXFont*, TextDrawing>& Drawings() {
    static auto* drawings = new std::map<const ID3DXFont*, TextDrawing>;
    return *drawings;
}

// GL objects are deleted only while a context is current; otherwise their handles are just
// forgotten. The entry is erased either way, so a later font at the same address starts fresh.
void FreeDrawing(const ID3DXFont* font) {
    auto found = Drawings().find(font);
    if (found == Drawings().end())
        return;
    if (GlContextCurrent()) {
        glDeleteProgram(found->second.program);
        glDeleteVertexArrays(1, &found->second.vertexArray);
        glDeleteBuffers(1, &found->second.buffer);
    }
    Drawings().erase(found);
}

class TextLayout {
public:
    // With DT_SINGLELINE, newlines stay inside the one line. Otherwise the loop runs while start
    // may equal the length, so "a\n" gives the lines "a" and "", and empty text still gives one
    // empty line. A '\r' before each newline is dropped.
    TextLayout(FontFace& face, const std::string& text, DWORD format, int rectWidth) : m_face(face) {
        if (format & DT_SINGLELINE) {
            Add(text);
            return;
        }
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!paragraph.empty() && paragraph.back() == '\r')
                paragraph.pop_back();
            (format & DT_WORDBREAK) ? Wrap(paragraph, rectWidth) : Add(paragraph);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }

    const std::vector<Line>& Lines() const { return m_lines; }
    int Width() const {
        int widest = 0;
        for (const Line& line : m_lines)
            widest = std::max(widest, line.width);
        return widest;
    }
    // Empty lines count too, one line height each.
    int Height() const { return int(m_lines.size()) * m_face.LineHeight(); }

private:
    // Each byte is one glyph, and widths are plain sums of advances, with no kerning.
    int Measure(const std::string& text) {
        int width = 0;
        for (unsigned char c : text)
            width += m_face.GetGlyph(c).advance;
        return width;
    }

    void Add(const std::string& text) { m_lines.push_back({text, Measure(text)}); }

    // Words keep their trailing space. A word starts a new line when adding it to a non-empty line
    // would pass width, so a word wider than width sits alone, unbroken. With every advance 10 and
    // width 60, "aa bb cc" wraps into "aa bb " (60) and "cc".
    void Wrap(const std::string& paragraph, int width) {
        std::string line;
        size_t at = 0;
        while (at < paragraph.size()) {
            size_t space = paragraph.find(' ', at);
            std::string word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at + 1);
            if (!line.empty() && Measure(line + word) > width) {
                Add(line);
                line.clear();
            }
            line += word;
            at = space == std::string::npos ? paragraph.size() : space + 1;
        }
        Add(line);
    }

    FontFace& m_face;
    std::vector<Line> m_lines;
};

}  // namespace

void SetFontFolder(const std::string& folder) { FontFolder() = folder; }

ID3DXFont::ID3DXFont(Device* device, std::unique_ptr<FontFace> face, UINT weight)
    : m_device(device), m_face(std::move(face)), m_weight(weight) {}

ID3DXFont::~ID3DXFont() { OnLostDevice(); }

int ID3DXFont::LineHeight() const { return m_face->LineHeight(); }

HRESULT ID3DXFont::OnLostDevice() {
    FreeDrawing(this);
    m_face->DropTexture();
    return S_OK;
}

// A negative count means up to the terminator, and reading stops at a NUL either way. Glyphs are
// only loaded; nothing is drawn.
HRESULT ID3DXFont::PreloadTextA(const char* text, int count) {
    if (!text)
        return D3DERR_INVALIDCALL;
    size_t length = count < 0 ? std::strlen(text) : size_t(count);
    for (size_t i = 0; i < length && text[i]; ++i)
        m_face->GetGlyph(static_cast<unsigned char>(text[i]));
    return S_OK;
}

int ID3DXFont::DrawTextA(void*, const char* text, int count, win::RECT* rect, DWORD format, D3DCOLOR color) {
    if (!text || !rect)
        return 0;
    // count is clamped to the string length, so a count past the terminator reads no further.
    std::string content(text, count < 0 ? std::strlen(text) : std::min(size_t(count), std::strlen(text)));
    TextLayout layout(*m_face, content, format, rect->right - rect->left);
    // DT_CALCRECT only sizes rect, using its incoming width for wrapping, and draws nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.Width();
        rect->bottom = rect->top + layout.Height();
        return layout.Height();
    }
    int top = rect->top;
    // DT_VCENTER wins over DT_BOTTOM. A rect 100 tall holding 40 pixels of text starts the text 30
    // below its top.
    if (format & DT_VCENTER)
        top = rect->top + (rect->bottom - rect->top - layout.Height()) / 2;
    else if (format & DT_BOTTOM)
        top = rect->bottom - layout.Height();

    D3DVIEWPORT9 viewport;
    m_device->GetViewport(&viewport);
    // Without a current context, or with an empty viewport, the height is still returned but
    // nothing is drawn.
    if (!GlContextCurrent() || viewport.Width == 0 || viewport.Height == 0)
        return layout.Height();
    // Maps pixels to clip space, with y flipped. In an 800 by 600 viewport at 0,0, x 400 maps to 0
    // and y 0 maps to 1.
    auto clipX = [&](float x) { return (x - float(viewport.X)) / float(viewport.Width) * 2.0f - 1.0f; };
    auto clipY = [&](float y) { return 1.0f - (y - float(viewport.Y)) / float(viewport.Height) * 2.0f; };
    const float texel = 1.0f / float(FontFace::kAtlasSize);
    std::vector<float> vertices;
    for (size_t n = 0; n < layout.Lines().size(); ++n) {
        const Line& line = layout.Lines()[n];
        int pen = rect->left;
        if (format & DT_CENTER)
            pen = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            pen = rect->right - line.width;
        // Each line's baseline sits one ascent below the line's top, and a glyph's top is measured
        // up from the baseline.
        int baseline = top + int(n) * m_face->LineHeight() + m_face->Ascent();
        for (unsigned char c : line.text) {
            const Glyph& g = m_face->GetGlyph(c);
            float x0 = clipX(float(pen + g.left)), x1 = clipX(float(pen + g.left + g.width));
            float y0 = clipY(float(baseline - g.top)), y1 = clipY(float(baseline - g.top + g.height));
            float u0 = float(g.atlasX) * texel, u1 = float(g.atlasX + g.width) * texel;
            float v0 = float(g.atlasY) * texel, v1 = float(g.atlasY + g.height) * texel;
            // Glyphs without width, such as a space, add no quad but still advance the pen. Each
            // quad is two triangles of three vertices, and each vertex is x, y, u, v.
            if (g.width > 0)
                vertices.insert(vertices.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                                 x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1});
            pen += g.advance;
        }
    }
    GLuint glyphs = m_face->Texture();
    // operator[] makes this font's entry on first draw. The program and buffers are made whenever
    // no program is stored.
    TextDrawing& drawing = Drawings()[this];
    if (!drawing.program) {
        std::string error;
        drawing.program = LinkGlProgram(kTextVertex, kTextFragment, error);
        glGenVertexArrays(1, &drawing.vertexArray);
        glGenBuffers(1, &drawing.buffer);
    }
    if (!drawing.program || vertices.empty())
        return layout.Height();
    glUseProgram(drawing.program);
    // The colour is read as ARGB, so 0x80FF0000 gives red at alpha 128/255.
    glUniform4f(glGetUniformLocation(drawing.program, "colour"), float((color >> 16) & 0xFF) / 255.0f,
                float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
    glUniform1i(glGetUniformLocation(drawing.program, "glyphs"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs);
    glBindVertexArray(drawing.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, drawing.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    // Each vertex is four floats, 16 bytes apart, and uv starts 8 bytes in.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    // Depth test, culling and blend state are left as set here after the draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bool clip = !(format & DT_NOCLIP);
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect->left, rect->top, std::max(0, int(rect->right - rect->left)),
                  std::max(0, int(rect->bottom - rect->top)));
    }
    // The vertex count is the number of floats divided by four.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 4));
    if (clip)
        glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return layout.Height();
}

// Only height, weight and italic choose the face; the face name and the other arguments are
// ignored. *font stays null on failure, and weight 0 is stored as FW_NORMAL.
HRESULT D3DXCreateFontA(Device* device, int height, UINT, UINT weight, UINT, BOOL italic, DWORD, DWORD, DWORD, DWORD,
                        const char*, ID3DXFont** font) {
    if (!device || !font)
        return D3DERR_INVALIDCALL;
    *font = nullptr;
    std::unique_ptr<FontFace> face = FontFace::Open(FontFile(weight, italic), height);
    if (!face)
        return E_FAIL;
    *font = new ID3DXFont(device, std::move(face), weight == 0 ? FW_NORMAL : weight);
    return S_OK;
}

}  // namespace gfx
