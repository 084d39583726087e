// Generates the table's and the rooms' textures into the 3D module's source folder ("BuilderData/"):
// the cloth of each table with its nap, the rail, apron and leg woods of each room style with their
// grain, the leather of the pocket coats, the line and spot marks of the snooker table, the cue, the
// soft shadows that the balls and the cue cast on the table, and each room's floor, podium carpet,
// walls, ceiling and posters, and the corridor beyond the doorways. Every image tiles where its mesh
// repeats it.
// Usage: gen_table_textures <output folder>
#include "TextureNoise.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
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
bool WriteImage(const std::filesystem::path& path, int width, int height,
                const std::function<Colour(float u, float v)>& painter) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour c = painter((x + 0.5f) / width, (y + 0.5f) / height);
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
        }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
        return true;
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
        if (!alongV)
            std::swap(u, v);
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

// The cue's length from the tip in millimetres at texture row v, as the rings of the "Cue" mesh
// place v: the tip's leather up to 3.1 mm, the shaft to 700 mm, the butt to 1450 mm, the bumper.
float CueDistance(float v) {
    static const float kRings[][2] = {{0.0f, 0.07f}, {0.005f, 0.7f},   {0.01f, 1.5f},    {0.015f, 2.3f}, {0.02f, 3.1f},
                                      {0.06f, 8.0f}, {0.305f, 700.0f}, {0.99f, 1450.0f}, {1.0f, 1455.0f}};
    for (size_t i = 0; i + 1 < std::size(kRings); ++i) {
        if (v <= kRings[i + 1][0]) {
            const float t = (v - kRings[i][0]) / (kRings[i + 1][0] - kRings[i][0]);
            return kRings[i][1] + t * (kRings[i + 1][1] - kRings[i][1]);
        }
    }
    return kRings[std::size(kRings) - 1][1];
}

// Straight-grained wood along the cue: fine growth lines running its length, u around it.
Colour CueGrain(const TextureNoise& noise, float u, float d, const Colour& light, const Colour& dark, float lines) {
    const float figure = noise.Fractal(u * 6.0f, d / 90.0f, 6, 64, 3);
    const float ring = 0.5f + 0.5f * std::sin((u * lines + figure * 0.9f) * 6.2831853f);
    const float streak = noise.Fractal(u * 40.0f + 5.0f, d / 40.0f, 40, 64, 2);
    const float pores = noise.Fractal(u * 96.0f, d / 4.0f, 96, 512, 1);
    const Colour c = Mix(light, dark, std::clamp(0.55f * std::pow(ring, 4.0f) + 0.3f * streak, 0.0f, 1.0f));
    return Scale(c, 0.93f + 0.1f * pores);
}

// A turned ring of the butt: ivory between two thin black lines.
Colour CueRing(float d, float from, float to) {
    const bool edge = d < from + 1.2f || d > to - 1.2f;
    return edge ? Colour{0.05f, 0.05f, 0.05f} : Colour{0.92f, 0.89f, 0.8f};
}

// The cue ("txtr_cue1"): u runs round half of it (the mesh mirrors it), v from the tip to the butt.
// A blue-chalked leather tip, an ivory ferrule, a pale maple shaft with fine grain, a steel joint,
// a maple forearm with four ebony points, a black linen wrap, a rosewood sleeve with pearl
// diamonds and a rubber bumper.
Colour Cue(float u, float v) {
    const TextureNoise noise(71);
    const float d = CueDistance(v);
    if (d < 3.1f) {
        const float chalk = noise.Fractal(u * 12.0f, d * 3.0f, 12, 16, 3);
        return Mix({0.42f, 0.28f, 0.17f}, {0.28f, 0.46f, 0.7f}, std::clamp(0.35f + 0.6f * chalk, 0.0f, 1.0f));
    }
    if (d < 24.0f)
        return Scale({0.94f, 0.92f, 0.85f}, 0.95f + 0.05f * noise.Fractal(u * 20.0f, d, 20, 32, 2));
    if (d < 700.0f) {
        // Chalk dust fades up the first few centimetres of the shaft.
        const Colour maple = CueGrain(noise, u, d, {0.96f, 0.87f, 0.68f}, {0.78f, 0.62f, 0.4f}, 18.0f);
        const float dust = std::clamp(1.0f - (d - 24.0f) / 60.0f, 0.0f, 1.0f) * 0.25f;
        return Mix(maple, {0.55f, 0.68f, 0.82f}, dust * noise.Fractal(u * 30.0f, d / 3.0f, 30, 256, 2));
    }
    if (d < 716.0f)
        return d < 702.0f || d > 714.0f
                   ? Colour{0.06f, 0.06f, 0.06f}
                   : Scale({0.74f, 0.74f, 0.77f}, 0.9f + 0.15f * noise.Value(u * 64.0f, 0.0f, 64, 1));
    if (d < 1010.0f) {
        const float reach = std::clamp((d - 760.0f) / 250.0f, 0.0f, 1.0f) * 0.2f;
        const float off = std::min(std::fabs(u - 0.25f), std::fabs(u - 0.75f));
        if (off < reach)
            return CueGrain(noise, u, d, {0.16f, 0.1f, 0.07f}, {0.05f, 0.03f, 0.02f}, 30.0f);
        if (reach > 0.0f && off < reach + 0.012f)
            return off < reach + 0.006f ? Colour{0.62f, 0.12f, 0.08f} : Colour{0.92f, 0.89f, 0.8f};
        const Colour maple = CueGrain(noise, u, d, {0.92f, 0.78f, 0.54f}, {0.72f, 0.54f, 0.32f}, 12.0f);
        const float eye = noise.Fractal(u * 96.0f, d / 1.5f, 96, 512, 1);
        return eye > 0.8f ? Scale(maple, 0.86f) : maple;
    }
    if (d < 1016.0f)
        return CueRing(d, 1010.0f, 1016.0f);
    if (d < 1250.0f) {
        const float thread = 0.5f + 0.5f * std::sin(d / 0.8f * 6.2831853f + u * 3.0f);
        const float fleck = noise.Fractal(u * 90.0f, d / 1.5f, 90, 512, 2);
        const Colour linen = Scale({0.1f, 0.1f, 0.11f}, 0.75f + 0.35f * thread + 0.2f * (fleck - 0.5f));
        return fleck > 0.78f ? Mix(linen, {0.55f, 0.55f, 0.55f}, 0.6f) : linen;
    }
    if (d < 1256.0f)
        return CueRing(d, 1250.0f, 1256.0f);
    if (d < 1445.0f) {
        const float off = std::min(std::fabs(u - 0.25f), std::fabs(u - 0.75f));
        if (off / 0.06f + std::fabs(d - 1345.0f) / 16.0f < 1.0f)
            return Mix({0.86f, 0.9f, 0.88f}, {0.7f, 0.82f, 0.9f}, noise.Fractal(u * 40.0f, d / 2.0f, 40, 512, 2));
        return CueGrain(noise, u, d, {0.3f, 0.12f, 0.07f}, {0.09f, 0.035f, 0.02f}, 24.0f);
    }
    return Scale({0.05f, 0.05f, 0.05f}, 0.9f + 0.2f * noise.Value(u * 32.0f, d, 32, 8));
}

// What the cue's shadow lets through of each surface: white, its strength a little uneven, with
// the brushed nap along the table on the slate and the rails' grain on the board.
Colour CueShadowSlate(float u, float v) {
    const TextureNoise noise(81);
    const float nap = noise.Fractal(u * 48.0f, v * 6.0f, 48, 6, 3);
    const float mottle = noise.Fractal(u * 5.0f, v * 5.0f, 5, 5, 2);
    return {1.0f, 1.0f, 1.0f, std::clamp(0.8f + 0.12f * nap + 0.1f * mottle, 0.0f, 1.0f)};
}

Colour CueShadowBoard(float u, float v) {
    const TextureNoise noise(82);
    const float grain = noise.Fractal(u * 6.0f, v * 64.0f, 6, 64, 3);
    return {1.0f, 1.0f, 1.0f, std::clamp(0.84f + 0.16f * grain, 0.0f, 1.0f)};
}

// Lime plaster: a soft mottle with faint trowel marks.
std::function<Colour(float, float)> Plaster(const Colour& base, uint32_t seed) {
    return [=](float u, float v) {
        const TextureNoise noise(seed);
        const float mottle = noise.Fractal(u * 6.0f, v * 6.0f, 6, 6, 5);
        const float trowel = noise.Fractal(u * 24.0f, v * 3.0f, 24, 3, 2);
        return Scale(base, 0.86f + 0.18f * mottle + 0.05f * (trowel - 0.5f));
    };
}

// Floor boards or wall panelling: rows of planks, each with its own grain and tone, dark joints between.
std::function<Colour(float, float)> Planks(const Colour& light, const Colour& dark, uint32_t seed, int rows) {
    const auto wood = Wood(light, dark, seed, false);
    return [=](float u, float v) {
        const float row = v * static_cast<float>(rows);
        const int index = static_cast<int>(row);
        const float across = row - static_cast<float>(index);
        const float offset = static_cast<float>((index * 7) % 5) / 5.0f;
        const float along = u + offset - std::floor(u + offset);
        const TextureNoise noise(seed + static_cast<uint32_t>(index));
        Colour c =
            Scale(wood(along, across / static_cast<float>(rows) + static_cast<float>(index) / static_cast<float>(rows)),
                  0.85f + 0.3f * noise.Value(static_cast<float>(index), 0.5f, rows, 1));
        const float joint = std::min(across, 1.0f - across) * static_cast<float>(rows) * 64.0f;
        const float endJoint = std::min(along, 1.0f - along) * 256.0f;
        return Scale(c, std::clamp(std::min(joint, endJoint), 0.35f, 1.0f));
    };
}

// Dressed stone: courses of blocks of varying length, mortar between, each block's face pitted.
std::function<Colour(float, float)> Stone(const Colour& base, uint32_t seed, int courses, int blocks) {
    return [=](float u, float v) {
        const TextureNoise noise(seed);
        const float row = v * static_cast<float>(courses);
        const int course = static_cast<int>(row);
        const float shifted = u * static_cast<float>(blocks) + (course % 2 ? 0.5f : 0.0f);
        const int block = static_cast<int>(std::floor(shifted));
        const float fx = shifted - std::floor(shifted), fy = row - static_cast<float>(course);
        const float edge = std::min(std::min(fx, 1.0f - fx) * 3.0f, std::min(fy, 1.0f - fy) * 2.0f);
        const float tone = 0.8f + 0.3f * noise.Value(static_cast<float>(block) + 0.5f,
                                                     static_cast<float>(course) + 0.5f, blocks, courses);
        const float pits = noise.Fractal(u * 64.0f, v * 64.0f, 64, 64, 3);
        const float mortar = std::clamp(edge * 12.0f, 0.0f, 1.0f);
        return Mix(Scale(base, 0.55f), Scale(base, tone * (0.85f + 0.25f * pits)), mortar);
    };
}

// Carpet on the podium: dense short pile.
std::function<Colour(float, float)> Carpet(const Colour& base, uint32_t seed) {
    return [=](float u, float v) {
        const TextureNoise noise(seed);
        return Scale(base, 0.82f + 0.22f * noise.Fractal(u * 96.0f, v * 96.0f, 96, 96, 2) +
                               0.06f * noise.Fractal(u * 5.0f, v * 5.0f, 5, 5, 2));
    };
}

// A strip of framed pictures side by side: skies, hills and a sun, each in its own colours; the
// pictures fill the first share of the width.
std::function<Colour(float, float)> Posters(int count, float share, uint32_t seed) {
    return [=](float u, float v) {
        if (u >= share)
            return Colour{0.2f, 0.2f, 0.2f};
        const float at = u / share * static_cast<float>(count);
        const int picture = std::min(static_cast<int>(at), count - 1);
        const float x = at - static_cast<float>(picture);
        const float frame = std::min(std::min(x, 1.0f - x) * 6.0f, std::min(v, 1.0f - v) * 4.0f);
        if (frame < 0.25f)
            return Colour{0.32f, 0.2f, 0.08f};
        if (frame < 0.4f)
            return Colour{0.85f, 0.8f, 0.68f};
        const TextureNoise noise(seed + static_cast<uint32_t>(picture));
        const float hue = static_cast<float>(picture) / static_cast<float>(count);
        const Colour sky = Mix(Colour{0.35f + 0.4f * hue, 0.55f, 0.85f - 0.4f * hue}, Colour{0.95f, 0.8f, 0.6f}, v);
        const float hill = 0.62f + 0.18f * noise.Fractal(x * 3.0f, 0.5f, 3, 1, 3);
        const Colour ground = Mix(Colour{0.25f, 0.45f - 0.2f * hue, 0.18f}, Colour{0.12f, 0.2f, 0.1f},
                                  (v - hill) / (1.0f - hill + 0.001f));
        const float sun = std::hypot(x - 0.3f - 0.4f * hue, v - 0.3f);
        Colour c = v > hill ? ground : sky;
        if (sun < 0.08f && v <= hill)
            c = Colour{1.0f, 0.92f, 0.6f};
        return c;
    };
}

// Beyond the doorways: a dim vaulted corridor fading into the dark.
Colour FarDecor(float u, float v) {
    const float arch = std::fabs(std::sin(u * 3.14159265f * 8.0f));
    const float light = 0.25f + 0.35f * (1.0f - v) * (0.6f + 0.4f * arch);
    return {light * 0.95f, light * 0.85f, light * 0.7f};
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
    ok = WriteImage(folder / "cue1.png", 128, 2048, Cue) && ok;
    ok = WriteImage(folder / "cue_shadow_slate.png", 256, 256, CueShadowSlate) && ok;
    ok = WriteImage(folder / "cue_shadow_board.png", 256, 256, CueShadowBoard) && ok;
    uint32_t seed = 100;
    for (const RoomWood& wood : kRoomWoods) {
        const std::string style = wood.style;
        ok =
            WriteImage(folder / ("rail_long_" + style + ".png"), 128, 512, Wood(wood.light, wood.dark, ++seed, true)) &&
            ok;
        ok = WriteImage(folder / ("rail_short_" + style + ".png"), 512, 128,
                        Wood(wood.light, wood.dark, ++seed, false)) &&
             ok;
        ok = WriteImage(folder / ("apron_" + style + ".png"), 512, 128,
                        Wood(Scale(wood.light, 0.9f), wood.dark, ++seed, false)) &&
             ok;
        ok = WriteImage(folder / ("leg_" + style + ".png"), 128, 256, Wood(wood.light, wood.dark, ++seed, true)) && ok;
    }
    // The rooms: plaster walls and a stone floor; wood panelling and boards; castle stone.
    ok = WriteImage(folder / "room_floor_plaster.png", 512, 512, Stone({0.78f, 0.74f, 0.66f}, 31, 4, 4)) && ok;
    ok = WriteImage(folder / "room_floor_wood.png", 512, 512,
                    Planks({0.62f, 0.40f, 0.2f}, {0.38f, 0.22f, 0.1f}, 32, 8)) &&
         ok;
    ok = WriteImage(folder / "room_floor_castle.png", 512, 512, Stone({0.5f, 0.48f, 0.44f}, 33, 3, 3)) && ok;
    ok = WriteImage(folder / "room_podium_plaster.png", 256, 256, Carpet({0.45f, 0.1f, 0.1f}, 34)) && ok;
    ok = WriteImage(folder / "room_podium_wood.png", 256, 256, Carpet({0.15f, 0.25f, 0.45f}, 35)) && ok;
    ok = WriteImage(folder / "room_podium_castle.png", 256, 256, Carpet({0.38f, 0.3f, 0.12f}, 36)) && ok;
    ok = WriteImage(folder / "room_round_wall_plaster.png", 512, 512, Plaster({0.92f, 0.86f, 0.74f}, 37)) && ok;
    ok = WriteImage(folder / "room_round_wall_wood.png", 512, 512,
                    Planks({0.6f, 0.38f, 0.19f}, {0.36f, 0.2f, 0.09f}, 38, 6)) &&
         ok;
    ok = WriteImage(folder / "room_round_wall_castle.png", 512, 512, Stone({0.62f, 0.58f, 0.52f}, 39, 8, 3)) && ok;
    ok = WriteImage(folder / "room_flat_wall_plaster.png", 512, 512, Plaster({0.88f, 0.82f, 0.7f}, 40)) && ok;
    ok = WriteImage(folder / "room_flat_wall_wood.png", 512, 512,
                    Planks({0.56f, 0.35f, 0.17f}, {0.33f, 0.18f, 0.08f}, 41, 6)) &&
         ok;
    ok = WriteImage(folder / "room_flat_wall_castle.png", 512, 512, Stone({0.6f, 0.56f, 0.5f}, 42, 8, 3)) && ok;
    ok = WriteImage(folder / "room_ceil_plaster.png", 256, 256, Plaster({0.95f, 0.94f, 0.9f}, 43)) && ok;
    ok = WriteImage(folder / "room_ceil_wood.png", 256, 256,
                    Planks({0.58f, 0.37f, 0.18f}, {0.34f, 0.19f, 0.08f}, 44, 4)) &&
         ok;
    ok = WriteImage(folder / "room_ceil_castle.png", 256, 256, Stone({0.5f, 0.47f, 0.42f}, 45, 4, 4)) && ok;
    ok = WriteImage(folder / "room_posters_plaster.png", 1024, 256, Posters(3, 0.99609f, 46)) && ok;
    ok = WriteImage(folder / "room_posters_wood.png", 1024, 256, Posters(6, 0.621f, 47)) && ok;
    ok = WriteImage(folder / "room_posters_castle.png", 1024, 256, Posters(6, 0.996f, 48)) && ok;
    ok = WriteImage(folder / "room_far_decor.png", 512, 128, FarDecor) && ok;
    return ok ? 0 : 1;
}
