// Generates the lobby client's images ("Images/" of the installation): screen backgrounds, the
// message box, list signs, the digits of coin counts and the window buttons; and the program's icon
// ("Icons/Druvel-142.png"), which the window manager and the task bar show.
// Usage: gen_lobby_images <images folder> <icons folder>
#include "LobbyImageWriter.h"
#include "platform/draw2d/Graphics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using draw2d::Brush;
using draw2d::Font;
using draw2d::Graphics;
using draw2d::Image;
using draw2d::Path;
using draw2d::Pen;
using draw2d::PointF;
using draw2d::RectF;
using draw2d::StringFormat;
using draw2d::TextAlign;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A screen: a vertical wash of two colours, fine diagonal grain, a header band and a rounded border.
Image Screen(uint32_t top, uint32_t bottom, uint32_t accent) {
    Image image(kScreenWidth, kScreenHeight);
    Graphics g(image);
    // Two-row bands step the blend factor from 0 up to 766/768 for the last band, so the bottom
    // colour is approached but not fully reached.
    for (int y = 0; y < kScreenHeight; y += 2)
        g.FillRect({0, static_cast<float>(y), kScreenWidth, 2},
                   Brush::Solid(Brush::Mix(top, bottom, static_cast<float>(y) / kScreenHeight)));
    // Each line runs 768 across as it falls 768. Starting x at -768 lets the diagonals reach every
    // column, including the left edge, at 6-pixel spacing. The small top byte of the pen colour
    // keeps the lines faint.
    for (int x = -kScreenHeight; x < kScreenWidth; x += 6)
        g.DrawLine(Pen{0x0C000000, 1.0f}, {static_cast<float>(x), 0},
                   {static_cast<float>(x + kScreenHeight), kScreenHeight});
    g.FillRect({0, 0, kScreenWidth, 96}, Brush::Solid(Brush::Mix(accent, 0x00000000, 0.35f)));
    Path border;
    // The rectangle spans 20.5 to 1003.5 across and 20.5 to 747.5 down, an equal 20.5 margin on
    // every side.
    border.AddRoundedRect({20.5f, 20.5f, kScreenWidth - 41, kScreenHeight - 41}, 30);
    g.DrawPath(Pen{accent, 3.0f}, border);
    return image;
}

Image MessageBox() {
    Image image(560, 300);
    Graphics g(image);
    Path panel;
    // Inset by 2 on each side (2 + 556 + 2 = 560) so the 3-pixel outline has room inside the
    // image.
    panel.AddRoundedRect({2, 2, 556, 296}, 24);
    // A top byte below 0xFF leaves the panel slightly see-through in the TIFF's alpha channel.
    g.FillPath(Brush::Solid(0xF2E9DCB4), panel);
    g.DrawPath(Pen{0xFF7B6E51, 3.0f}, panel);
    Path inner;
    // The inner ring keeps a 14.5 margin on all sides: 14.5 + 531 + 14.5 = 560 and 14.5 + 271 +
    // 14.5 = 300.
    inner.AddRoundedRect({14.5f, 14.5f, 531, 271}, 16);
    g.DrawPath(Pen{0x807B6E51, 1.0f}, inner);
    return image;
}

Image Ball(uint32_t colour, bool stripe) {
    Image image(20, 20);
    Graphics g(image);
    // A striped ball is first filled with a light base, and its colour is then painted only as a
    // band. A plain ball is a single fill of its colour.
    g.FillEllipse({1, 1, 18, 18}, stripe ? 0xFFF6F0E0 : colour);
    if (stripe) {
        // The clip limits the second fill to rows 6 to 14, a band centred on the disc's middle at
        // row 10.
        g.SetClip({1, 6, 18, 8});
        g.FillEllipse({1, 1, 18, 18}, colour);
        g.ResetClip();
        g.FillEllipse({7, 7, 6, 6}, 0xFFFFFFFF);
    }
    // A small translucent highlight, placed up and to the left of the centre.
    g.FillEllipse({5, 4, 5, 4}, 0x90FFFFFF);
    return image;
}

Image Star() {
    Image image(20, 20);
    Graphics g(image);
    Path star;
    PointF previous{};
    // Points i = 0..10 alternate radius 9.5 and 4 every 36°, starting at angle -90°, which is (10,
    // 0.5). Point i = 10 lands back on (10, 0.5), so the last AddLine closes the five-pointed
    // outline.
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
    // Here i = 2 draws the highest coin (y 4) first and i = 0 the lowest (y 10) last, so each
    // lower coin covers the bottom of the one above. The darker ellipse one pixel below each face
    // shows as its edge.
    for (int i = 2; i >= 0; --i) {
        g.FillEllipse({3, 10.0f - 3 * i, 14, 7}, 0xFF9A7418);
        g.FillEllipse({3, 9.0f - 3 * i, 14, 7}, 0xFFE8C04A);
    }
    return image;
}

// Seven segments a..g of a digit cell 14 x 20.
void Segment(Graphics& g, int segment, uint32_t colour) {
    // The entries in order are top, upper right, lower right, bottom, lower left, upper left and
    // middle. Segment must be 0..6 to index this table.
    const RectF places[7] = {{3, 1, 8, 2},  {11, 3, 2, 6}, {11, 11, 2, 6}, {3, 17, 8, 2},
                             {1, 11, 2, 6}, {1, 3, 2, 6},  {3, 9, 8, 2}};
    g.FillRect(places[segment], Brush::Solid(colour));
}

Image Digit(int digit) {
    static const char* kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    Image image(14, 20);
    Graphics g(image);
    // Each letter becomes a table index by subtracting 'a'. For example, 7 is "abc", which lights
    // the top and both right segments. The digit must be 0..9 to index kSegments.
    for (const char* s = kSegments[digit]; *s; ++s)
        Segment(g, *s - 'a', 0xFFD9B44A);
    return image;
}

Image NumberEnd(bool left) {
    Image image(6, 20);
    Graphics g(image);
    // Each end is a bracket set against the side that meets the digits. The left one has its bar
    // at x 4 with ticks reaching x 6. The right one mirrors it, with its bar at x 1 and ticks from
    // x 0.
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
    // The shift moves the glyph one pixel right and down when pressed, so the face appears pushed
    // in.
    glyph(g, pressed ? 1.0f : 0.0f);
    return image;
}

void CloseGlyph(Graphics& g, float shift) {
    // The two diagonals cross at (12, 12) plus the shift, the centre of the 24 x 24 button.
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
    // A 2-pixel bar along the frame's top edge, like a title bar.
    g.FillRect({6.5f + shift, 7.5f + shift, 11, 2}, Brush::Solid(0xFFFBEEC5));
}

// The program's icon: a cue striking the black eight on a felt badge ringed in the screens' gold,
// drawn at the size window managers ask for most and shrink well from.
Image ProgramIcon() {
    constexpr float kSize = 64;
    Image image(static_cast<int>(kSize), static_cast<int>(kSize));
    Graphics g(image);
    Path badge;
    // A full circle of radius 30 centred at (32, 32), leaving 2 pixels for the 3-pixel gold
    // outline.
    badge.AddArc({2, 2, kSize - 4, kSize - 4}, 0, 360);
    badge.CloseFigure();
    g.FillPath(Brush::RectGradient({2, 2, kSize - 4, kSize - 4}, 0xFF2F7A4C, 0xFF0E2A19, 0.2f, 0.2f), badge);
    g.DrawPath(Pen{0xFFC9A860, 3.0f}, badge);
    Path rim;
    // The rim sits 3.5 pixels inside the badge edge, on the same centre.
    rim.AddArc({5.5f, 5.5f, kSize - 11, kSize - 11}, 0, 360);
    rim.CloseFigure();
    g.DrawPath(Pen{0x60000000, 1.0f}, rim);
    // The ball's shadow on the felt, then the ball with its white disc, number and shine.
    g.FillEllipse({17, 24, 32, 30}, 0x50000000);
    // The ball is centred at (30, 35) with radius 16. Its shadow above is the same size, shifted 3
    // right and about 4 down.
    g.FillEllipse({14, 19, 32, 32}, 0xFF121212);
    g.FillEllipse({18, 22, 26, 26}, 0xFF2A2A2A);
    g.FillEllipse({22, 27, 15, 15}, 0xFFF4EFE2);
    const StringFormat centred{TextAlign::Center, TextAlign::Center, false, true};
    // The text box is the white disc's box moved half a pixel down.
    g.DrawString("8", Font(draw2d::FontFamily::GenericSansSerif(), 13, draw2d::FontBold), {22, 27.5f, 15, 15}, centred,
                 0xFF121212);
    g.FillEllipse({19, 22, 9, 6}, 0x70FFFFFF);
    // The cue comes in from the top right: a dark butt, a light maple shaft, a white ferrule and a
    // chalked blue tip just short of the ball.
    const PointF butt{61, 3}, joint{50, 14}, ferrule{39.5f, 24.5f}, tip{37.5f, 26.5f};
    g.DrawLine(Pen{0xFF3B2414, 6.0f}, butt, joint);
    g.DrawLine(Pen{0xFFD9B47A, 4.5f}, joint, ferrule);
    // The shaft's highlight runs on x + y = 63, one step off the shaft's axis toward the top left.
    g.DrawLine(Pen{0x80FFFFFF, 1.0f}, {50.5f, 12.5f}, {40.5f, 22.5f});
    g.DrawLine(Pen{0xFFF2F0EA, 4.0f}, ferrule, {38.5f, 25.5f});
    g.DrawLine(Pen{0xFF3A6FC4, 3.5f}, {38.5f, 25.5f}, tip);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <images folder> <icons folder>\n", argv[0]);
        // Exit code 2 means wrong usage; 1 means some image could not be written.
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path icons = argv[2];
    std::error_code error;
    // Passing error keeps a failed create from throwing; a missing folder then shows up as failed
    // writes.
    std::filesystem::create_directories(out, error);
    std::filesystem::create_directories(icons, error);
    bool ok = true;
    auto jpeg = [&](const char* name, const Image& image) {
        // The write comes before && ok, so every image is still attempted after an earlier
        // failure. The reverse order would short-circuit and skip the rest.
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
    // A blank cell of the digits' 14 x 20 size, with nothing drawn on it.
    tiff("money_sign_space.tif", Image(14, 20));
    tiff("money_sign_left.tif", NumberEnd(true));
    tiff("money_sign_right.tif", NumberEnd(false));
    tiff("btn_close_def.tif", Button(false, CloseGlyph));
    tiff("btn_close_prs.tif", Button(true, CloseGlyph));
    tiff("btn_winm_def.tif", Button(false, WindowGlyph));
    tiff("btn_winm_prs.tif", Button(true, WindowGlyph));
    // The icon is saved through Image's own SavePng into the icons folder, not through
    // LobbyImageWriter.
    ok = ProgramIcon().SavePng((icons / "Druvel-142.png").string()) && ok;
    if (!ok)
        std::fprintf(stderr, "gen_lobby_images: could not write every image into %s and %s\n", argv[1], argv[2]);
    return ok ? 0 : 1;
}
