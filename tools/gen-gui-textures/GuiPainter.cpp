/*
 * Draws the shared pieces of the display textures onto a draw2d Graphics: panels and troughs from
 * rounded paths, spheres shaded pixel by pixel into an ARGB patch then drawn as an image, and ball
 * icons, key caps and outlined text built on Sphere and Text. Colours are 32-bit ARGB with alpha
 * in the top byte.
 */
#include "GuiPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gui {

using draw2d::Brush;
using draw2d::Graphics;
using draw2d::Image;
using draw2d::Path;
using draw2d::Pen;
using draw2d::RectF;

// WithAlpha(0xFFD8B25A, 0x50) gives 0x50D8B25A.
uint32_t WithAlpha(uint32_t rgb, uint32_t alpha) { return (alpha << 24) | (rgb & 0xFFFFFF); }

void Panel(Graphics& g, const RectF& r, float radius, uint32_t top, uint32_t bottom, uint32_t frame) {
    Path outline;
    outline.AddRoundedRect(r, radius);
    g.PushClip(outline);
    // One-pixel rows blend from top to bottom by their fraction of the height; the clip keeps
    // rows, grain and sheen inside the rounded outline.
    for (float y = r.y; y < r.Bottom(); y += 1.0f)
        g.FillRect({r.x, y, r.width, 1.0f}, Brush::Solid(Brush::Mix(top, bottom, (y - r.y) / r.height)));
    // Lines at 45 degrees every 4 pixels, starting one height to the left so the grain also covers
    // the lower left.
    for (float x = r.x - r.height; x < r.Right(); x += 4.0f)
        g.DrawLine(Pen{0x0AFFFFFF, 1.0f}, {x, r.y}, {x + r.height, r.Bottom()});
    g.FillRect({r.x, r.y, r.width, std::min(r.height * 0.35f, 18.0f)}, Brush::Solid(0x16FFFFFF));
    g.PopClip();
    // Drawn after PopClip so the strokes are whole: a wide dark stroke, the frame over it, then a
    // faint line inset 3 pixels.
    g.DrawPath(Pen{0xC0000000, 3.0f}, outline);
    g.DrawPath(Pen{frame, 1.6f}, outline);
    Path inner;
    inner.AddRoundedRect({r.x + 3.0f, r.y + 3.0f, r.width - 6.0f, r.height - 6.0f}, std::max(radius - 3.0f, 1.0f));
    g.DrawPath(Pen{WithAlpha(frame, 0x50), 1.0f}, inner);
}

void Trough(Graphics& g, const RectF& r, float radius) {
    Path outline;
    outline.AddRoundedRect(r, radius);
    g.FillPath(Brush::Solid(0x90000000), outline);
    g.DrawLine(Pen{0x70000000, 1.0f}, {r.x + radius, r.y + 0.5f}, {r.Right() - radius, r.y + 0.5f});
    g.DrawLine(Pen{0x40FFFFFF, 1.0f}, {r.x + radius, r.Bottom() - 0.5f}, {r.Right() - radius, r.Bottom() - 0.5f});
}

// Light from the upper left with a specular spot; the rim darkens and is anti-aliased over a pixel.
void Sphere(Graphics& g, float cx, float cy, float radius, uint32_t colour, bool band) {
    // The patch covers the disc plus a margin: radius 7.3 at (8, 8) gives x0 = floor(-0.3) = -1
    // and size ceil(17.6) = 18.
    const int x0 = int(std::floor(cx - radius - 1.0f)), y0 = int(std::floor(cy - radius - 1.0f));
    const int size = int(std::ceil(2.0f * radius + 3.0f));
    std::vector<uint32_t> pixels(size_t(size) * size_t(size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x0 + x) + 0.5f - cx) / radius, dy = (float(y0 + y) + 0.5f - cy) / radius;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Coverage falls from 1 to 0 across one pixel: a centre on the rim gets 0.5, one half
            // a pixel outside gets 0, and those pixels stay transparent.
            const float coverage = std::clamp((1.0f - d) * radius + 0.5f, 0.0f, 1.0f);
            if (coverage <= 0.0f)
                continue;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - dx * dx - dy * dy));
            const float diffuse = std::clamp(-0.45f * dx - 0.55f * dy + 0.70f * nz, 0.0f, 1.0f);
            const float light = 0.30f + 0.75f * diffuse;
            const float spot = std::pow(std::clamp(-0.40f * dx - 0.50f * dy + 0.77f * nz, 0.0f, 1.0f), 24.0f);
            uint32_t base = colour;
            // Beyond 0.48 of the radius up or down the base turns ivory, leaving the colour in the
            // middle band.
            if (band && std::fabs(dy) > 0.48f)
                base = 0xFFF4F0E4;
            auto channel = [&](int shift) {
                // light runs from 0.30 to 1.05; the spot adds up to 0.85 of white, clamped to 255.
                const float c = float((base >> shift) & 0xFF) * light + 255.0f * 0.85f * spot;
                return uint32_t(std::clamp(c, 0.0f, 255.0f)) << shift;
            };
            pixels[size_t(y) * size_t(size) + size_t(x)] =
                (uint32_t(coverage * 255.0f) << 24) | channel(16) | channel(8) | channel(0);
        }
    const Image patch = Image::FromArgb(pixels.data(), size, size);
    g.DrawImage(patch, {float(x0), float(y0), float(size), float(size)});
}

uint32_t PoolBallColour(int number) {
    static const uint32_t colours[8] = {0xFFF2C414, 0xFF1F49C4, 0xFFD22A22, 0xFF5B2A8E,
                                        0xFFF07A18, 0xFF18875A, 0xFF86261E, 0xFF161616};
    // Numbers clamp to 1..15 and 9 to 15 reuse 1 to 7: 11 picks index 2.
    return colours[(std::clamp(number, 1, 15) - 1) % 8];
}

void PoolBall(Graphics& g, float cx, float cy, float radius, int number) {
    Sphere(g, cx, cy, radius, PoolBallColour(number), number > 8);
    const float spot = radius * 0.52f;
    g.FillEllipse({cx - spot - radius * 0.12f, cy - spot - radius * 0.12f, 2 * spot, 2 * spot}, 0xFFF8F6EE);
    // The text box shares the spot's top and height; two-digit numbers get the smaller size.
    Text(g, std::to_string(number),
         {cx - radius * 1.2f, cy - spot - radius * 0.12f - 1.0f, radius * 2.2f, 2 * spot + 2},
         number > 9 ? radius * 0.78f : radius * 0.95f, true, 0xFF101010);
}

void Text(Graphics& g, const std::string& text, const RectF& box, float size, bool bold, uint32_t argb,
          draw2d::TextAlign align) {
    const draw2d::Font font(draw2d::FontFamily("Liberation Sans"), size, bold ? draw2d::FontBold : draw2d::FontRegular);
    draw2d::StringFormat format;
    format.alignment = align;
    format.lineAlignment = draw2d::TextAlign::Center;
    format.noWrap = true;
    g.DrawString(text, font, box, format, argb);
}

void OutlinedText(Graphics& g, const std::string& text, const RectF& box, float size, uint32_t argb, uint32_t outline) {
    // Eight copies offset one pixel in every direction form the outline; the text drawn last sits
    // on top.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                Text(g, text, {box.x + float(dx), box.y + float(dy), box.width, box.height}, size, true, outline);
    Text(g, text, box, size, true, argb);
}

void KeyCap(Graphics& g, const RectF& r, const std::string& label) {
    Path cap;
    cap.AddRoundedRect(r, 3.0f);
    g.FillPath(Brush::Solid(0xFF2A2A2E), cap);
    Path face;
    face.AddRoundedRect({r.x + 2.0f, r.y + 1.5f, r.width - 4.0f, r.height - 5.0f}, 2.5f);
    g.FillPath(Brush::Solid(0xFFE4E0D6), face);
    g.DrawPath(Pen{0xFF1A1A1A, 1.0f}, cap);
    // Labels over two characters, such as "Ctrl", get 8.5; the box ends above the cap's lower lip.
    Text(g, label, {r.x, r.y + 1.0f, r.width, r.height - 5.0f}, label.size() > 2 ? 8.5f : 10.5f, true, 0xFF202020);
}

}  // namespace gui
