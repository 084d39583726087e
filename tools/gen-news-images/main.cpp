// Generates the pictures of the daily news page: a lamp-lit corner of a pool table with a rack
// waiting on the cloth, and an eight ball with a transparent surround.
// Usage: gen_news_images <output folder>
#include "platform/draw2d/Graphics.h"
#include "platform/draw2d/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b;
};

Colour operator*(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour Mix(Colour a, Colour b, float t) { return a * (1 - t) + b * t; }

uint32_t Argb(Colour c, float alpha = 1.0f)
{
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (byte(alpha) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// Lattice noise from an integer hash: the same picture on every build.
float Hash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, int seed)
{
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * sx;
    const float bottom = Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

struct Ball {
    float x, y, radius;
    Colour colour;
    bool stripe;
    int number;
};

// A ball lit from the lamp above and slightly behind the viewer: diffuse, a sharp highlight, a white
// band for stripes and a white number disc.
bool ShadeBall(const Ball& ball, float px, float py, Colour& out)
{
    const float dx = (px - ball.x) / ball.radius, dy = (py - ball.y) / ball.radius;
    const float d2 = dx * dx + dy * dy;
    if (d2 > 1.0f)
        return false;
    const float nz = std::sqrt(1.0f - d2);
    const float lx = -0.35f, ly = -0.45f, lz = 0.82f;
    const float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
    Colour base = ball.colour;
    if (ball.stripe && std::fabs(dy) > 0.45f)
        base = {0.95f, 0.94f, 0.88f};
    const float discX = dx + 0.1f, discY = dy + 0.12f;
    if (ball.number > 0 && discX * discX + discY * discY < 0.16f)
        base = {0.96f, 0.95f, 0.9f};
    const float rz = 2 * (dx * lx + dy * ly + nz * lz) * nz - lz;
    const float specular = std::pow(std::max(0.0f, rz), 60.0f);
    out = base * (0.18f + 0.82f * diffuse) + Colour{1, 1, 1} * specular;
    // The edge darkens where the ball turns away into the cloth.
    out = out * (0.75f + 0.25f * nz);
    return true;
}

// The numbers on the balls' white discs.
void NumberBalls(draw2d::Image& image, const std::vector<Ball>& balls)
{
    draw2d::Graphics graphics(image);
    draw2d::StringFormat centred;
    centred.alignment = draw2d::TextAlign::Center;
    centred.lineAlignment = draw2d::TextAlign::Center;
    centred.noWrap = true;
    for (const Ball& ball : balls) {
        if (ball.number <= 0)
            continue;
        const float size = ball.radius * 0.62f;
        const draw2d::Font font(draw2d::FontFamily("Liberation Sans"), ball.radius * 0.5f, draw2d::FontBold);
        graphics.DrawString(std::to_string(ball.number), font,
                            {ball.x - 0.1f * ball.radius - size, ball.y - 0.12f * ball.radius - size, 2 * size, 2 * size},
                            centred, 0xFF101010);
    }
}

draw2d::Image TableBanner(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    const Colour cloth{0.05f, 0.42f, 0.2f};
    const Colour woodDark{0.24f, 0.11f, 0.04f}, woodLight{0.5f, 0.27f, 0.11f};
    const float rail = 34.0f;
    const float pocketX = rail + 4, pocketY = rail + 4, pocketR = 24.0f;
    std::vector<Ball> balls;
    const Colour colours[] = {{0.9f, 0.75f, 0.1f}, {0.1f, 0.2f, 0.7f}, {0.8f, 0.1f, 0.08f}, {0.35f, 0.1f, 0.5f},
                              {0.95f, 0.45f, 0.08f}, {0.1f, 0.45f, 0.2f}, {0.5f, 0.1f, 0.1f}, {0.05f, 0.05f, 0.05f}};
    const float r = 15.0f, apexX = width * 0.62f, apexY = height * 0.55f;
    // A legal rack: the eight in the middle, a solid and a stripe in the back corners.
    const int rack[] = {1, 9, 2, 10, 8, 3, 11, 7, 14, 4, 5, 13, 15, 6, 12};
    int n = 0;
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i <= row; ++i, ++n) {
            const int number = rack[n];
            const Colour colour = number <= 8 ? colours[number - 1] : colours[number - 9];
            balls.push_back(
                {apexX + row * r * 1.74f, apexY + (i - row / 2.0f) * r * 2.02f, r, colour, number > 8, number});
        }
    balls.push_back({width * 0.22f, height * 0.62f, r, {0.96f, 0.95f, 0.9f}, false, 0});

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The lamp hangs over the rack; light falls off towards the edges.
            const float lampX = (fx - width * 0.58f) / width, lampY = (fy - height * 0.5f) / height;
            const float light = 0.45f + 0.75f * std::exp(-(lampX * lampX * 5.0f + lampY * lampY * 3.0f));
            Colour c;
            const bool onRail = fx < rail || fy < rail || fx > width - rail || fy > height - rail;
            if (onRail) {
                // Wood grain runs along each rail.
                const bool horizontal = std::min(fy, height - fy) < std::min(fx, width - fx);
                const float along = horizontal ? fx : fy, across = horizontal ? fy : fx;
                const float grain = 0.5f + 0.5f * std::sin(across * 0.9f + Noise(along * 0.02f, across * 0.3f, 3) * 9.0f);
                c = Mix(woodDark, woodLight, grain * 0.7f + Noise(along * 0.3f, across * 0.05f, 4) * 0.3f);
                const float edge = std::min({fx, fy, width - fx, height - fy});
                if (edge > rail - 5)
                    c = c * 0.6f;  // the cushion's rubber below the rail's lip
            } else {
                // The nap: fine fibres along the table's length, a little mottling across it.
                const float nap = Noise(fx * 0.9f, fy * 0.12f, 1) * 0.08f + Noise(fx * 0.05f, fy * 0.05f, 2) * 0.06f;
                c = cloth * (0.92f + nap);
            }
            c = c * light;
            const float pdx = fx - pocketX, pdy = fy - pocketY;
            const float pocket = std::sqrt(pdx * pdx + pdy * pdy);
            if (pocket < pocketR)
                c = Colour{0.02f, 0.02f, 0.02f} * (0.5f + 0.5f * pocket / pocketR);
            for (const Ball& ball : balls) {
                // Each ball's shadow falls away from the lamp.
                const float sx = (fx - ball.x - 5) / (ball.radius * 1.15f), sy = (fy - ball.y - 4) / ball.radius;
                const float s = sx * sx + sy * sy;
                if (s < 1.0f && !onRail)
                    c = c * (0.45f + 0.55f * s);
            }
            for (const Ball& ball : balls) {
                Colour shaded;
                if (ShadeBall(ball, fx, fy, shaded))
                    c = shaded * (0.75f + 0.25f * light);
            }
            pixels[static_cast<size_t>(y) * width + x] = Argb(c);
        }
    draw2d::Image image = draw2d::Image::FromArgb(pixels.data(), width, height);
    NumberBalls(image, balls);
    return image;
}

draw2d::Image EightBall(int size)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    const Ball ball{size / 2.0f, size / 2.0f, size / 2.0f - 1, {0.04f, 0.04f, 0.05f}, false, 8};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Four samples per pixel give the edge a soft alpha.
            Colour sum{0, 0, 0};
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                Colour shaded;
                if (ShadeBall(ball, x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1), shaded)) {
                    sum = sum + shaded;
                    ++inside;
                }
            }
            pixels[static_cast<size_t>(y) * size + x] = inside ? Argb(sum * (1.0f / inside), inside / 4.0f) : 0;
        }
    draw2d::Image image = draw2d::Image::FromArgb(pixels.data(), size, size);
    NumberBalls(image, {ball});
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_news_images <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!TableBanner(680, 200).SavePng((folder / "table.png").string()) ||
        !EightBall(40).SavePng((folder / "eightball.png").string())) {
        std::fprintf(stderr, "gen_news_images: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
