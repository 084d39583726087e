// Generates the balls' textures into the 3D module's source folder ("BuilderData/"): the cue ball,
// the fifteen numbered pool balls (solids and stripes, the number in a white disc on two opposite
// sides), the snooker colours, and two cube textures of the room's lights that the balls' lacquer
// mirrors (one image each: the six faces +X, -X, +Y, -Y, +Z, -Z stacked downward).
// The ball mesh wraps a texture twice round its equator: u 0..1 covers half the ball, v runs from
// the top pole to the bottom one.
// Usage: gen_ball_textures <output folder> <bold font file>
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

struct Colour {
    float r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Direction {
    float x, y, z;
};

bool WriteImage(const std::filesystem::path& path, int width, int height,
                const std::function<Colour(int x, int y)>& painter) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour c = painter(x, y);
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = 255;
        }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
        return true;
    std::fprintf(stderr, "gen_ball_textures: cannot write %s\n", path.c_str());
    return false;
}

// The number's coverage, drawn once into a square that the disc on the ball maps onto.
class Numeral {
public:
    static constexpr int kSize = 256;

    Numeral(const stbtt_fontinfo& font, int number) : m_coverage(size_t(kSize) * kSize, 0.0f) {
        const std::string text = std::to_string(number);
        const float scale = stbtt_ScaleForPixelHeight(&font, kSize * 0.78f);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
        float width = 0.0f;
        for (char c : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
            width += advance * scale;
        }
        // Digits sit on the baseline; their height is about 0.72 of the ascent.
        const float baseline = kSize / 2.0f + ascent * scale * 0.36f;
        float pen = (kSize - width) / 2.0f;
        for (char c : text) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
            stbtt_GetCodepointBitmapBox(&font, c, scale, scale, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            std::vector<unsigned char> glyph(size_t(std::max(w, 1)) * std::max(h, 1));
            stbtt_MakeCodepointBitmap(&font, glyph.data(), w, h, w, scale, scale, c);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = int(pen) + x0 + x, py = int(baseline) + y0 + y;
                    if (px >= 0 && px < kSize && py >= 0 && py < kSize)
                        m_coverage[size_t(py) * kSize + px] = glyph[size_t(y) * w + x] / 255.0f;
                }
            pen += advance * scale;
        }
        // 6 and 9 carry a bar below, so the two can be told apart on a turned ball.
        if (number == 6 || number == 9)
            for (int y = int(baseline) + 10; y < int(baseline) + 20; ++y)
                for (int x = int(kSize / 2 - width / 2); x < int(kSize / 2 + width / 2); ++x)
                    if (x >= 0 && x < kSize && y < kSize)
                        m_coverage[size_t(y) * kSize + x] = 1.0f;
    }

    // s, t in -1..1 across the square; bilinear.
    float At(float s, float t) const {
        const float fx = (s + 1.0f) / 2.0f * kSize - 0.5f, fy = (t + 1.0f) / 2.0f * kSize - 0.5f;
        const int x = int(std::floor(fx)), y = int(std::floor(fy));
        const float ax = fx - x, ay = fy - y;
        auto texel = [this](int px, int py) {
            return px < 0 || py < 0 || px >= kSize || py >= kSize ? 0.0f : m_coverage[size_t(py) * kSize + px];
        };
        return (texel(x, y) * (1 - ax) + texel(x + 1, y) * ax) * (1 - ay) +
               (texel(x, y + 1) * (1 - ax) + texel(x + 1, y + 1) * ax) * ay;
    }

private:
    std::vector<float> m_coverage;
};

Direction BallDirection(int x, int y, int width, int height) {
    const float azimuth = (x + 0.5f) / width * kPi;
    const float polar = (y + 0.5f) / height * kPi;
    return {std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
}

constexpr float kDiscRadius = 0.40f;  // of the ball's radius, seen square-on
const Colour kIvory{0.97f, 0.95f, 0.88f};
const Colour kInk{0.05f, 0.05f, 0.06f};

// The number disc faces +z on the texture's half; seen from outside, the ball's -x is to the right.
std::function<Colour(int, int)> PoolBall(const Colour& colour, bool stripe, const Numeral* numeral, int width,
                                         int height) {
    return [=](int x, int y) {
        const Direction d = BallDirection(x, y, width, height);
        Colour c = stripe ? (std::fabs(d.y) < 0.52f ? colour : kIvory) : colour;
        if (stripe) {
            const float edge = std::clamp((0.52f - std::fabs(d.y)) * 60.0f + 0.5f, 0.0f, 1.0f);
            c = Mix(kIvory, colour, edge);
        }
        if (!numeral || d.z <= 0.0f)
            return c;
        const float r = std::hypot(d.x, d.y);
        const float disc = std::clamp((kDiscRadius - r) * 150.0f + 0.5f, 0.0f, 1.0f);
        c = Mix(c, kIvory, disc);
        const float ink = numeral->At(-d.x / kDiscRadius, -d.y / kDiscRadius);
        return Mix(c, kInk, ink * disc);
    };
}

// A plain ball: the colour with the faint cloudiness of cast resin.
std::function<Colour(int, int)> PlainBall(const Colour& colour, int width, int height) {
    return [=](int x, int y) {
        const Direction d = BallDirection(x, y, width, height);
        const float cloud = 0.5f + 0.5f * std::sin(d.x * 7.0f + 1.3f) * std::sin(d.y * 5.0f + d.z * 6.0f);
        return Mix(colour, {colour.r * 0.92f, colour.g * 0.92f, colour.b * 0.92f}, cloud * 0.5f);
    };
}

struct Lamp {
    Direction at;
    float size;
};

// What the lacquer mirrors: the lamps' bright shades above, dim walls round the room, the green
// cloth below. The two maps differ in where the lamps stand, so that neighbouring balls differ.
Colour Room(const Direction& d, const std::vector<Lamp>& lamps) {
    const Colour cloth{0.05f, 0.20f, 0.09f};
    const Colour wall{0.10f, 0.08f, 0.06f};
    const Colour ceiling{0.05f, 0.05f, 0.06f};
    Colour c = d.y < -0.08f ? cloth : Mix(wall, ceiling, std::clamp(d.y * 1.6f, 0.0f, 1.0f));
    if (d.y > -0.08f && d.y < 0.0f)
        c = Mix(cloth, wall, (d.y + 0.08f) / 0.08f);
    for (const Lamp& lamp : lamps) {
        const float cosine = d.x * lamp.at.x + d.y * lamp.at.y + d.z * lamp.at.z;
        const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
        const float glow = std::exp(-std::pow(angle / lamp.size, 2.0f));
        const float core = angle < lamp.size * 0.7f ? 1.0f : 0.0f;
        c = {c.r + 1.6f * glow + core, c.g + 1.45f * glow + core * 0.95f, c.b + 1.15f * glow + core * 0.8f};
    }
    return c;
}

Direction Normalised(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    return {x / l, y / l, z / l};
}

// Face f's texel (s, t in -1..1, t downward) as a direction, in the cube texture convention.
Direction CubeDirection(int face, float s, float t) {
    switch (face) {
        case 0:
            return Normalised(1.0f, -t, -s);
        case 1:
            return Normalised(-1.0f, -t, s);
        case 2:
            return Normalised(s, 1.0f, t);
        case 3:
            return Normalised(s, -1.0f, -t);
        case 4:
            return Normalised(s, -t, 1.0f);
        default:
            return Normalised(-s, -t, -1.0f);
    }
}

bool WriteCube(const std::filesystem::path& path, int edge, const std::vector<Lamp>& lamps) {
    return WriteImage(path, edge, edge * 6, [&](int x, int y) {
        const int face = y / edge;
        const float s = (x + 0.5f) / edge * 2.0f - 1.0f, t = (y % edge + 0.5f) / edge * 2.0f - 1.0f;
        return Room(CubeDirection(face, s, t), lamps);
    });
}

struct NamedColour {
    const char* name;
    Colour colour;
};

// The pool set: 1 yellow, 2 blue, 3 red, 4 purple, 5 orange, 6 green, 7 maroon, 8 black; 9 to 15
// repeat 1 to 7 as stripes.
const Colour kPoolColours[8] = {{0.96f, 0.74f, 0.06f}, {0.06f, 0.16f, 0.62f}, {0.80f, 0.06f, 0.05f},
                                {0.32f, 0.10f, 0.50f}, {0.96f, 0.40f, 0.05f}, {0.03f, 0.42f, 0.18f},
                                {0.45f, 0.06f, 0.06f}, {0.04f, 0.04f, 0.04f}};

const NamedColour kSnookerColours[] = {
    {"red", {0.72f, 0.04f, 0.04f}},    {"yellow", {0.96f, 0.80f, 0.06f}}, {"green", {0.03f, 0.40f, 0.15f}},
    {"brown", {0.42f, 0.21f, 0.08f}},  {"blue", {0.05f, 0.20f, 0.66f}},   {"pink", {0.97f, 0.52f, 0.62f}},
    {"black", {0.03f, 0.03f, 0.035f}},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_ball_textures <output folder> <bold font file>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::ifstream file(argv[2], std::ios::binary);
    const std::vector<unsigned char> fontBytes((std::istreambuf_iterator<char>(file)),
                                               std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (fontBytes.empty() ||
        !stbtt_InitFont(&font, fontBytes.data(), stbtt_GetFontOffsetForIndex(fontBytes.data(), 0))) {
        std::fprintf(stderr, "gen_ball_textures: cannot read the font %s\n", argv[2]);
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    constexpr int kWidth = 512, kHeight = 512;
    bool ok = WriteImage(folder / "ball0.png", kWidth, kHeight, PlainBall(kIvory, kWidth, kHeight));
    for (int number = 1; number <= 15; ++number) {
        const Numeral numeral(font, number);
        const Colour colour = kPoolColours[number <= 8 ? number - 1 : number - 9];
        ok = WriteImage(folder / ("ball" + std::to_string(number) + ".png"), kWidth, kHeight,
                        PoolBall(colour, number > 8, &numeral, kWidth, kHeight)) &&
             ok;
    }
    for (const NamedColour& c : kSnookerColours)
        ok = WriteImage(folder / ("ball_" + std::string(c.name) + ".png"), 256, 256, PlainBall(c.colour, 256, 256)) &&
             ok;
    const std::vector<Lamp> lamps1 = {{Normalised(0.0f, 1.0f, 0.0f), 0.16f},
                                      {Normalised(0.0f, 0.8f, 0.6f), 0.13f},
                                      {Normalised(0.0f, 0.8f, -0.6f), 0.13f}};
    const std::vector<Lamp> lamps2 = {{Normalised(0.15f, 1.0f, 0.1f), 0.15f},
                                      {Normalised(-0.2f, 0.75f, 0.62f), 0.12f},
                                      {Normalised(0.25f, 0.78f, -0.55f), 0.14f}};
    ok = WriteCube(folder / "ball_lightmap_1.png", 64, lamps1) && ok;
    ok = WriteCube(folder / "ball_lightmap_2.png", 64, lamps2) && ok;
    return ok ? 0 : 1;
}
