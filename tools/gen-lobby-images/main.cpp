// Generates the lobby client's images ("Images/" of the installation): screen backgrounds, the
// message box, list signs, the digits of coin counts and the window buttons.
// Usage: gen_lobby_images <output folder>
#include "LobbyImageWriter.h"
#include "platform/draw2d/Graphics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using draw2d::Brush;
using draw2d::Graphics;
using draw2d::Image;
using draw2d::Path;
using draw2d::Pen;
using draw2d::PointF;
using draw2d::RectF;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A screen: a vertical wash of two colours, fine diagonal grain, a header band and a rounded border.
Image Screen(uint32_t top, uint32_t bottom, uint32_t accent) {
    Image image(kScreenWidth, kScreenHeight);
    Graphics g(image);
    for (int y = 0; y < kScreenHeight; y += 2)
        g.FillRect({0, static_cast<float>(y), kScreenWidth, 2},
                   Brush::Solid(Brush::Mix(top, bottom, static_cast<float>(y) / kScreenHeight)));
    for (int x = -kScreenHeight; x < kScreenWidth; x += 6)
        g.DrawLine(Pen{0x0C000000, 1.0f}, {static_cast<float>(x), 0},
                   {static_cast<float>(x + kScreenHeight), kScreenHeight});
    g.FillRect({0, 0, kScreenWidth, 96}, Brush::Solid(Brush::Mix(accent, 0x00000000, 0.35f)));
    Path border;
    border.AddRoundedRect({20.5f, 20.5f, kScreenWidth - 41, kScreenHeight - 41}, 30);
    g.DrawPath(Pen{accent, 3.0f}, border);
    return image;
}

Image MessageBox() {
    Image image(560, 300);
    Graphics g(image);
    Path panel;
    panel.AddRoundedRect({2, 2, 556, 296}, 24);
    g.FillPath(Brush::Solid(0xF2E9DCB4), panel);
    g.DrawPath(Pen{0xFF7B6E51, 3.0f}, panel);
    Path inner;
    inner.AddRoundedRect({14.5f, 14.5f, 531, 271}, 16);
    g.DrawPath(Pen{0x807B6E51, 1.0f}, inner);
    return image;
}

Image Ball(uint32_t colour, bool stripe) {
    Image image(20, 20);
    Graphics g(image);
    g.FillEllipse({1, 1, 18, 18}, stripe ? 0xFFF6F0E0 : colour);
    if (stripe) {
        g.SetClip({1, 6, 18, 8});
        g.FillEllipse({1, 1, 18, 18}, colour);
        g.ResetClip();
        g.FillEllipse({7, 7, 6, 6}, 0xFFFFFFFF);
    }
    g.FillEllipse({5, 4, 5, 4}, 0x90FFFFFF);
    return image;
}

Image Star() {
    Image image(20, 20);
    Graphics g(image);
    Path star;
    PointF previous{};
    for (int i = 0; i <= 10; ++i) {
        const float radius = (i % 2) ? 4.0f : 9.5f;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const PointF p{10 + radius * static_cast<float>(std::cos(angle)),
                       10 + radius * static_cast<float>(std::sin(angle))};
        if (i > 0)
            star.AddLine(previous, p);
        previous = p;
    }
    star.CloseFigure();
    g.FillPath(Brush::Solid(0xFFE8B830), star);
    g.DrawPath(Pen{0xFF8A6410, 1.0f}, star);
    return image;
}

Image Chalk() {
    Image image(20, 20);
    Graphics g(image);
    Path cube;
    cube.AddRoundedRect({3, 5, 14, 12}, 3);
    g.FillPath(Brush::Solid(0xFF2E6FB8), cube);
    g.FillRect({6, 7, 8, 3}, Brush::Solid(0xFF5A94D6));
    return image;
}

Image Coins() {
    Image image(20, 20);
    Graphics g(image);
    for (int i = 2; i >= 0; --i) {
        g.FillEllipse({3, 10.0f - 3 * i, 14, 7}, 0xFF9A7418);
        g.FillEllipse({3, 9.0f - 3 * i, 14, 7}, 0xFFE8C04A);
    }
    return image;
}

// Seven segments a..g of a digit cell 14 x 20.
void Segment(Graphics& g, int segment, uint32_t colour) {
    const RectF places[7] = {{3, 1, 8, 2},  {11, 3, 2, 6}, {11, 11, 2, 6}, {3, 17, 8, 2},
                             {1, 11, 2, 6}, {1, 3, 2, 6},  {3, 9, 8, 2}};
    g.FillRect(places[segment], Brush::Solid(colour));
}

Image Digit(int digit) {
    static const char* kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    Image image(14, 20);
    Graphics g(image);
    for (const char* s = kSegments[digit]; *s; ++s)
        Segment(g, *s - 'a', 0xFFD9B44A);
    return image;
}

Image NumberEnd(bool left) {
    Image image(6, 20);
    Graphics g(image);
    const float x = left ? 4.0f : 1.0f;
    g.FillRect({x, 1, 1, 18}, Brush::Solid(0xFF9F875D));
    g.FillRect({left ? 4.0f : 0.0f, 1, 2, 1}, Brush::Solid(0xFF9F875D));
    g.FillRect({left ? 4.0f : 0.0f, 18, 2, 1}, Brush::Solid(0xFF9F875D));
    return image;
}

// A window button: a rounded plate with a glyph; the pressed variant is darker and shifted.
Image Button(bool pressed, const std::function<void(Graphics&, float)>& glyph) {
    Image image(24, 24);
    Graphics g(image);
    Path plate;
    plate.AddRoundedRect({1, 1, 22, 22}, 5);
    g.FillPath(Brush::Solid(pressed ? 0xE05A4E36 : 0xE08E7F5E), plate);
    g.DrawPath(Pen{0xFF3D3728, 1.0f}, plate);
    glyph(g, pressed ? 1.0f : 0.0f);
    return image;
}

void CloseGlyph(Graphics& g, float shift) {
    g.DrawLine(Pen{0xFFFBEEC5, 2.0f}, {7 + shift, 7 + shift}, {17 + shift, 17 + shift});
    g.DrawLine(Pen{0xFFFBEEC5, 2.0f}, {17 + shift, 7 + shift}, {7 + shift, 17 + shift});
}

void WindowGlyph(Graphics& g, float shift) {
    Path frame;
    frame.AddLine({6.5f + shift, 7.5f + shift}, {17.5f + shift, 7.5f + shift});
    frame.AddLine({17.5f + shift, 7.5f + shift}, {17.5f + shift, 16.5f + shift});
    frame.AddLine({17.5f + shift, 16.5f + shift}, {6.5f + shift, 16.5f + shift});
    frame.CloseFigure();
    g.DrawPath(Pen{0xFFFBEEC5, 1.5f}, frame);
    g.FillRect({6.5f + shift, 7.5f + shift, 11, 2}, Brush::Solid(0xFFFBEEC5));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    bool ok = true;
    auto jpeg = [&](const char* name, const Image& image) {
        ok = LobbyImageWriter::WriteJpeg(image, (out / name).string()) && ok;
    };
    auto tiff = [&](const std::string& name, const Image& image) {
        ok = LobbyImageWriter::WriteTiff(image, (out / name).string()) && ok;
    };
    jpeg("screen_start.jpg", Screen(0xFF24452F, 0xFF0E2017, 0xFFC9A860));
    jpeg("screen_login.jpg", Screen(0xFF2B3B4A, 0xFF101820, 0xFFB89A5A));
    jpeg("screen_choose_server.jpg", Screen(0xFF3A3326, 0xFF16120C, 0xFFC9A860));
    jpeg("screen_lobby.jpg", Screen(0xFF1F4A36, 0xFF0B1D14, 0xFFD4B26A));
    jpeg("screen_invitation.jpg", Screen(0xFF4A3A22, 0xFF1E160C, 0xFFE0C27A));
    jpeg("screen_daily_news.jpg", Screen(0xFF32404A, 0xFF121A20, 0xFFC9A860));
    tiff("screen_msgbox.tif", MessageBox());
    tiff("sign_star.tif", Star());
    tiff("sign_ball_black.tif", Ball(0xFF141414, false));
    tiff("sign_ball_red.tif", Ball(0xFFB01818, false));
    tiff("sign_ball_n9.tif", Ball(0xFFE8C020, true));
    tiff("sign_chalk.tif", Chalk());
    tiff("sign_coins.tif", Coins());
    for (int digit = 0; digit <= 9; ++digit)
        tiff("money_sign_" + std::to_string(digit) + ".tif", Digit(digit));
    tiff("money_sign_space.tif", Image(14, 20));
    tiff("money_sign_left.tif", NumberEnd(true));
    tiff("money_sign_right.tif", NumberEnd(false));
    tiff("btn_close_def.tif", Button(false, CloseGlyph));
    tiff("btn_close_prs.tif", Button(true, CloseGlyph));
    tiff("btn_winm_def.tif", Button(false, WindowGlyph));
    tiff("btn_winm_prs.tif", Button(true, WindowGlyph));
    if (!ok)
        std::fprintf(stderr, "gen_lobby_images: could not write every image into %s\n", argv[1]);
    return ok ? 0 : 1;
}
