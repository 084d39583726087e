// Generates the table's textures into the 3D module's source folder ("BuilderData/"): the cloth of
// each table with its nap, the rail, apron and leg woods of each room style with their grain, the
// leather of the pocket coats, the line and spot marks of the snooker table, and the soft shadows
// that the balls and the cue cast on the table. Every image tiles where its mesh repeats it.
// Usage: gen_table_textures <output folder>
#include "TextureNoise.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b, a = 1.0f;
};

Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour Scale(const Colour& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Writes a width x height image whose pixel (x, y) the painter gives; u, v run 0..1 over the image.
bool WriteImage(const std::filesystem::path& path, int width, int height, const std::function<Colour(float u, float v)>& painter) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour c = painter((x + 0.5f) / width, (y + 0.5f) / height);
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
        }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) return true;
    std::fprintf(stderr, "gen_table_textures: cannot write %s\n", path.c_str());
    return false;
}

// Baize: a fine felt of short fibres, brushed one way along the table (the nap, along v), with a
// faint mottle from the weave.
std::function<Colour(float, float)> Cloth(const Colour& base, uint32_t seed) {
    return [base, seed](float u, float v) {
        const TextureNoise noise(seed);
        const float fibres = noise.Fractal(u * 64.0f, v * 8.0f, 64, 8, 3);
        const float felt = noise.Fractal(u * 32.0f + 7.0f, v * 32.0f, 32, 32, 4);
        const float mottle = noise.Fractal(u * 4.0f, v * 4.0f + 3.0f, 4, 4, 2);
        const float shade = 0.84f + 0.16f * fibres + 0.10f * (felt - 0.5f) + 0.08f * (mottle - 0.5f);
        return Scale(base, shade);
    };
}

// Wood seen along its grain: growth rings bent by the wood's figure, fine pores, a varnish tone.
// The grain runs along v, or along u when alongV is false.
std::function<Colour(float, float)> Wood(const Colour& light, const Colour& dark, uint32_t seed, bool alongV) {
    return [=](float u, float v) {
        if (!alongV) std::swap(u, v);
        const TextureNoise noise(seed);
        const float figure = noise.Fractal(u * 4.0f, v * 2.0f, 4, 2, 4);
        const float rings = u * 14.0f + figure * 5.0f;
        const float ring = 0.5f + 0.5f * std::sin(rings * 6.2831853f);
        const float late = std::pow(ring, 3.0f);
        const float pores = noise.Fractal(u * 128.0f, v * 8.0f, 128, 8, 2);
        const float streak = noise.Fractal(u * 32.0f + 11.0f, v * 2.0f, 32, 2, 3);
        Colour c = Mix(light, dark, std::clamp(0.65f * late + 0.35f * streak, 0.0f, 1.0f));
        return Scale(c, 0.9f + 0.14f * pores);
    };
}

// Pocket leather: a pebbled grain with darker creases, the dye a little uneven.
std::function<Colour(float, float)> Leather(const Colour& base, uint32_t seed) {
    return [=](float u, float v) {
        const TextureNoise noise(seed);
        const float pebble = noise.Fractal(u * 48.0f, v * 48.0f, 48, 48, 2);
        const float crease = 1.0f - std::fabs(noise.Fractal(u * 12.0f, v * 12.0f, 12, 12, 3) - 0.5f) * 2.0f;
        const float dye = noise.Fractal(u * 3.0f, v * 3.0f, 3, 3, 2);
        const float shade = 0.78f + 0.28f * pebble - 0.22f * std::pow(crease, 6.0f) + 0.1f * (dye - 0.5f);
        return Scale(base, shade);
    };
}

// The chalk-white mark: one small soft disc in the middle. A spot's quad shows it whole; the line
// and the D sample its middle column, so the disc's width is the lines' width too.
Colour Mark(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f);
    const float alpha = std::clamp((0.05f - r) / 0.012f, 0.0f, 1.0f);
    return {0.96f, 0.96f, 0.93f, alpha};
}

Colour BallShadow(float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float umbra = std::clamp(1.0f - r, 0.0f, 1.0f);
    return {0.0f, 0.0f, 0.0f, 0.6f * umbra * umbra * (3.0f - 2.0f * umbra)};
}

// The cue's shadow: a soft band along u, darkest down its middle.
Colour CueShadow(float, float v) {
    const float d = std::fabs(v - 0.5f) * 2.0f;
    const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
    return {0.0f, 0.0f, 0.0f, 0.5f * t * t};
}

struct RoomWood {
    const char* style;
    Colour light, dark;
};

// Each room's furniture wood: mahogany in the plaster room, honey oak in the wood room, dark
// walnut in the castle.
const RoomWood kRoomWoods[] = {
    {"plaster", {0.50f, 0.20f, 0.10f}, {0.26f, 0.08f, 0.04f}},
    {"wood", {0.70f, 0.47f, 0.24f}, {0.44f, 0.26f, 0.11f}},
    {"castle", {0.30f, 0.18f, 0.10f}, {0.12f, 0.06f, 0.03f}},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_table_textures <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = WriteImage(folder / "tissue_9ft.png", 256, 256, Cloth({0.10f, 0.42f, 0.22f}, 9));
    ok = WriteImage(folder / "tissue_10ft.png", 256, 256, Cloth({0.12f, 0.45f, 0.14f}, 10)) && ok;
    ok = WriteImage(folder / "table_mark.png", 128, 128, Mark) && ok;
    ok = WriteImage(folder / "coat_leather.png", 256, 256, Leather({0.24f, 0.14f, 0.08f}, 21)) && ok;
    ok = WriteImage(folder / "ball_shadow.png", 64, 64, BallShadow) && ok;
    ok = WriteImage(folder / "cue_shadow.png", 128, 32, CueShadow) && ok;
    uint32_t seed = 100;
    for (const RoomWood& wood : kRoomWoods) {
        const std::string style = wood.style;
        ok = WriteImage(folder / ("rail_long_" + style + ".png"), 128, 512, Wood(wood.light, wood.dark, ++seed, true)) && ok;
        ok = WriteImage(folder / ("rail_short_" + style + ".png"), 512, 128, Wood(wood.light, wood.dark, ++seed, false)) && ok;
        ok = WriteImage(folder / ("apron_" + style + ".png"), 512, 128, Wood(Scale(wood.light, 0.9f), wood.dark, ++seed, false)) && ok;
        ok = WriteImage(folder / ("leg_" + style + ".png"), 128, 256, Wood(wood.light, wood.dark, ++seed, true)) && ok;
    }
    return ok ? 0 : 1;
}
