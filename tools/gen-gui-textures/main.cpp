// Generates the head-up display's textures ("gui_*.png" in the installation's "BuilderData/"): the
// dialog and its buttons, the score boards, shot clock, chat box, help signs, foul banner and the
// aiming gauges. Cells show the top-left part of a texture where their size is below it.
// Usage: gen_gui_textures <output folder>
#include "GuiPainter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>

namespace {

using draw2d::Brush;
using draw2d::Graphics;
using draw2d::Image;
using draw2d::Path;
using draw2d::Pen;
using draw2d::PointF;
using draw2d::RectF;
using namespace gui;

constexpr uint32_t kBrass = 0xFFD8B25A;
constexpr uint32_t kPanelTop = 0xE0243A34;
constexpr uint32_t kPanelBottom = 0xE80C1614;
constexpr float kPi = std::numbers::pi_v<float>;

Image MainWindow() {
    Image image(512, 512);
    Graphics g(image);
    const RectF r{56, 72, 400, 392};
    Panel(g, r, 18, 0xF0223830, 0xF4081210, kBrass);
    // A brass plate with a cue ball at the head of the dialog.
    Path plate;
    plate.AddRoundedRect({196, 58, 120, 28}, 10);
    g.FillPath(Brush::Solid(0xFF3A2A14), plate);
    g.DrawPath(Pen{kBrass, 1.6f}, plate);
    Sphere(g, 256, 72, 9, 0xFFF4F0E4);
    g.DrawLine(Pen{0x60D8B25A, 1.0f}, {100, 388}, {412, 388});
    for (float x : {86.0f, 426.0f})
        for (float y : {102.0f, 434.0f})
            g.FillEllipse({x - 3, y - 3, 6, 6}, 0xC0D8B25A);
    return image;
}

Image MainButton() {
    Image image(256, 64);
    Graphics g(image);
    const RectF r{2, 3, 165, 54};
    Path outline;
    outline.AddRoundedRect(r, 12);
    g.PushClip(outline);
    for (float y = r.y; y < r.Bottom(); y += 1.0f)
        g.FillRect({r.x, y, r.width, 1}, Brush::Solid(Brush::Mix(0xFF4C3A1E, 0xFF1E160A, (y - r.y) / r.height)));
    g.FillRect({r.x, r.y, r.width, 16}, Brush::Solid(0x22FFFFFF));
    g.PopClip();
    g.DrawPath(Pen{0xFF000000, 3.0f}, outline);
    g.DrawPath(Pen{kBrass, 1.8f}, outline);
    Path inner;
    inner.AddRoundedRect({r.x + 4, r.y + 4, r.width - 8, r.height - 8}, 9);
    g.DrawPath(Pen{0x55D8B25A, 1.0f}, inner);
    return image;
}

// The mark of the player on turn: a green arrowhead pointing right, from top to bottom at x 2.
void TurnMark(Graphics& g, float top, float bottom) {
    Path mark;
    mark.AddLine({2, top}, {13, (top + bottom) / 2});
    mark.AddLine({13, (top + bottom) / 2}, {2, bottom});
    mark.CloseFigure();
    g.FillPath(Brush::Solid(0xFF4DFFB2), mark);
    g.DrawPath(Pen{0xFF0E3A26, 1.0f}, mark);
}

// Names at the top and bottom, the two rows of pocketed balls between them.
Image PoolDropBalls() {
    Image image(256, 128);
    Graphics g(image);
    Panel(g, {1, 1, 163, 113}, 10, kPanelTop, kPanelBottom, kBrass);
    Trough(g, {8, 35, 149, 20}, 6);
    Trough(g, {8, 59, 149, 20}, 6);
    g.DrawLine(Pen{0x50D8B25A, 1.0f}, {14, 32}, {151, 32});
    g.DrawLine(Pen{0x50D8B25A, 1.0f}, {14, 82}, {151, 82});
    return image;
}

// Frame 0 is the turn mark (a chalked cue tip pointing at the row), frames 1 to 15 the balls.
Image PoolBallsSet() {
    Image image(256, 16);
    Graphics g(image);
    TurnMark(g, 3, 13);
    for (int n = 1; n <= 15; ++n)
        PoolBall(g, float(n * 16) + 8.0f, 8.0f, 7.3f, n);
    return image;
}

Image PoolOpenBalls() {
    Image image(256, 64);
    Graphics g(image);
    Panel(g, {1, 2, 163, 54}, 10, kPanelTop, kPanelBottom, kBrass);
    Trough(g, {8, 35, 149, 20}, 6);
    return image;
}

// A wooden marker board: names above and below, two brass wires with the units to the left of the
// divider and the twenties to its right, the figures at the right end.
Image DigitScore() {
    Image image(256, 128);
    Graphics g(image);
    Panel(g, {1, 1, 240, 105}, 10, 0xF0402818, 0xF4201208, kBrass);
    for (float y = 6; y < 104; y += 3)
        g.DrawLine(Pen{0x0C000000, 1.0f}, {4, y + std::sin(y) * 0.8f}, {238, y + std::cos(y) * 0.8f});
    for (float y : {36.0f, 70.0f}) {
        Trough(g, {2, y - 13, 236, 26}, 6);
        g.DrawLine(Pen{0xFF8C7038, 2.0f}, {3, y}, {237, y});
        g.DrawLine(Pen{0xFFF0D890, 1.0f}, {3, y - 0.8f}, {237, y - 0.8f});
    }
    g.DrawLine(Pen{kBrass, 2.0f}, {152, 24}, {152, 82});
    const int units[] = {4, 9, 15, 21, 25, 32, 37, 42, 48, 56, 65, 74, 83, 93, 102, 112, 121, 130, 139};
    for (int i = 0; i < 19; ++i) {
        const float x = float(units[i]) + 8.5f;
        const float tick = (i + 1) % 5 == 0 ? 5.0f : 3.0f;
        g.DrawLine(Pen{0x90D8B25A, 1.0f}, {x, 53 - tick}, {x, 53});
    }
    for (int x : {156, 165, 174, 184, 196, 209, 221})
        g.DrawLine(Pen{0xC0D8B25A, 1.0f}, {float(x) + 8.5f, 49}, {float(x) + 8.5f, 55});
    return image;
}

// A bead on its wire: ivory for the upper player, red for the lower.
Image DigitMark(uint32_t colour) {
    Image image(32, 32);
    Graphics g(image);
    Sphere(g, 8.5f, 12.0f, 7.8f, colour);
    g.FillRect({7.5f, 1, 2, 3}, Brush::Solid(0xFF8C7038));
    g.FillRect({7.5f, 20, 2, 3}, Brush::Solid(0xFF8C7038));
    return image;
}

Image DigitShooter() {
    Image image(32, 32);
    Graphics g(image);
    TurnMark(g, 3, 18);
    return image;
}

// A stopwatch face about the hands' pivot (31.5, 31.5): chrome rim, dark dial with minute ticks, the
// crown on top; the label and figures go below it.
Image TimerPanel() {
    Image image(64, 64);
    Graphics g(image);
    g.FillRect({28, 2, 8, 4}, Brush::Solid(0xFFB8B8B8));
    g.FillEllipse({6, 6, 51, 51}, 0xFF8A8A8A);
    g.FillEllipse({7, 7, 49, 49}, 0xFFDADADA);
    g.FillEllipse({9.5f, 9.5f, 44, 44}, 0xFF142420);
    g.FillEllipse({12, 11, 39, 22}, 0x14FFFFFF);
    for (int i = 0; i < 60; ++i) {
        const float a = float(i) * kPi / 30.0f;
        const float outer = 21.0f, inner = i % 5 == 0 ? 17.0f : 19.2f;
        g.DrawLine(Pen{i % 5 == 0 ? 0xFFE8D8A0 : 0x90C8C8C8, i % 5 == 0 ? 1.5f : 1.0f},
                   {31.5f + std::sin(a) * inner, 31.5f - std::cos(a) * inner},
                   {31.5f + std::sin(a) * outer, 31.5f - std::cos(a) * outer});
    }
    g.FillEllipse({29.5f, 29.5f, 4, 4}, 0xFFE8D8A0);
    return image;
}

// A hand: white, tapering to a point at its right end (the vertex colour tints it).
Image Hand() {
    Image image(64, 8);
    Graphics g(image);
    Path hand;
    hand.AddLine({0, 2}, {44, 2.5f});
    hand.AddLine({44, 2.5f}, {63, 4});
    hand.AddLine({63, 4}, {44, 5.5f});
    hand.AddLine({44, 5.5f}, {0, 6});
    hand.CloseFigure();
    g.FillPath(Brush::Solid(0xFFFFFFFF), hand);
    return image;
}

void DrawBallInHand(Image& image) {
    Graphics g(image);
    const uint32_t skin = 0xFFE0A878, shade = 0xFF9A6440;
    Path palm;
    palm.AddRoundedRect({14, 44, 52, 26}, 12);
    g.FillPath(Brush::Solid(skin), palm);
    g.DrawPath(Pen{shade, 1.5f}, palm);
    for (int i = 0; i < 4; ++i) {
        Path finger;
        finger.AddRoundedRect({50.0f, 36.0f + float(i) * 8.5f, 30.0f - float(std::abs(i - 1)) * 4.0f, 8.5f}, 4.2f);
        g.FillPath(Brush::Solid(skin), finger);
        g.DrawPath(Pen{shade, 1.2f}, finger);
    }
    Path thumb;
    thumb.AddRoundedRect({24, 30, 10, 24}, 5);
    g.FillPath(Brush::Solid(skin), thumb);
    g.DrawPath(Pen{shade, 1.2f}, thumb);
    g.FillRect({2, 50, 14, 16}, Brush::Solid(0xFF2C3E74));
    Sphere(g, 46, 26, 17, 0xFFF4F0E4);
}

// An open hand holding the cue ball, in the icon's top-left corner: the state lines lie under the rest.
Image BallInHand() {
    Image hand(128, 128);
    DrawBallInHand(hand);
    Image image(128, 128);
    Graphics g(image);
    g.DrawImage(hand, {0, 0, 72, 72});
    return image;
}

// A speech bubble with an eye-catching mark: a line from the opponent arrived.
Image ChatAttention() {
    Image image(128, 128);
    Graphics g(image);
    Path bubble;
    bubble.AddRoundedRect({8, 6, 86, 60}, 18);
    g.FillPath(Brush::Solid(0xF0F2C14A), bubble);
    g.DrawPath(Pen{0xFF6A4A08, 2.0f}, bubble);
    Path tail;
    tail.AddLine({24, 64}, {16, 84});
    tail.AddLine({16, 84}, {42, 65});
    tail.CloseFigure();
    g.FillPath(Brush::Solid(0xF0F2C14A), tail);
    g.DrawLine(Pen{0xFF6A4A08, 2.0f}, {24, 65}, {16, 84});
    g.DrawLine(Pen{0xFF6A4A08, 2.0f}, {16, 84}, {42, 65});
    for (int i = 0; i < 3; ++i)
        g.FillEllipse({27.0f + float(i) * 17.0f, 29, 10, 10}, 0xFF4A3204);
    return image;
}

Image ChatMessages() {
    Image image(256, 128);
    Graphics g(image);
    Panel(g, {1, 1, 189, 78}, 8, 0xD0182420, 0xD80A100E, 0xFFB89A50);
    for (int i = 1; i < 6; ++i)
        g.DrawLine(Pen{0x14FFFFFF, 1.0f}, {6, 2.0f + 12.0f * float(i) + 0.5f}, {185, 2.0f + 12.0f * float(i) + 0.5f});
    return image;
}

Image ChatEditLine() {
    Image image(256, 16);
    Graphics g(image);
    Path field;
    field.AddRoundedRect({0.5f, 0.5f, 190, 15}, 4);
    g.FillPath(Brush::Solid(0xD0060A08), field);
    g.DrawPath(Pen{0xA0B89A50, 1.0f}, field);
    g.DrawLine(Pen{0x30FFFFFF, 1.0f}, {4, 14.5f}, {187, 14.5f});
    return image;
}

// A mouse seen from above with one part lit (0 left button, 1 none, 2 right button, 3 wheel).
void MouseSign(Graphics& g, float x, int lit) {
    Path body;
    body.AddRoundedRect({x + 9, 3, 14, 24}, 7);
    g.FillPath(Brush::Solid(0xFFDCDCD6), body);
    g.DrawPath(Pen{0xFF303030, 1.2f}, body);
    g.DrawLine(Pen{0xFF606060, 1.0f}, {x + 9, 12}, {x + 23, 12});
    g.DrawLine(Pen{0xFF606060, 1.0f}, {x + 16, 3}, {x + 16, 12});
    if (lit == 0)
        g.FillRect({x + 10, 5, 5.5f, 6.5f}, Brush::Solid(0xFFE84830));
    if (lit == 2)
        g.FillRect({x + 16.5f, 5, 5.5f, 6.5f}, Brush::Solid(0xFFE84830));
    g.FillRect({x + 15, 5, 2, 5}, Brush::Solid(lit == 3 ? 0xFFE84830 : 0xFF505050));
}

void Arrow(Graphics& g, PointF from, PointF to) {
    const float dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    const float ux = dx / length, uy = dy / length;
    g.DrawLine(Pen{0xFFF0E0A0, 2.0f}, from, {to.x - ux * 3, to.y - uy * 3});
    Path head;
    head.AddLine(to, {to.x - ux * 6 - uy * 4, to.y - uy * 6 + ux * 4});
    head.AddLine({to.x - ux * 6 - uy * 4, to.y - uy * 6 + ux * 4}, {to.x - ux * 6 + uy * 4, to.y - uy * 6 - ux * 4});
    head.CloseFigure();
    g.FillPath(Brush::Solid(0xFFF0E0A0), head);
}

// Sixteen 32 x 32 signs: mouse buttons, keys, and the mouse movements.
Image SignsSet() {
    Image image(512, 32);
    Graphics g(image);
    for (int i = 0; i < 4; ++i)
        MouseSign(g, float(i) * 32, i);
    const char* keys[] = {"Ctrl", "Shift", "Alt", "F4", "Tab", "F5"};
    for (int i = 0; i < 6; ++i)
        KeyCap(g, {float(4 + i) * 32 + 2, 5, 28, 22}, keys[i]);
    const float c = 16;
    Arrow(g, {10 * 32 + c, c}, {10 * 32 + c, 3});
    Arrow(g, {10 * 32 + c, c}, {10 * 32 + c, 29});
    Arrow(g, {11 * 32 + c, c}, {11 * 32 + 3, c});
    Arrow(g, {11 * 32 + c, c}, {11 * 32 + 29, c});
    for (auto [dx, dy] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
        Arrow(g, {12 * 32 + c, c}, {12 * 32 + c + float(dx) * 13, c + float(dy) * 13});
    MouseSign(g, 13 * 32, 3);
    Arrow(g, {13 * 32 + 27, 14}, {13 * 32 + 27, 3});
    Arrow(g, {13 * 32 + 27, 18}, {13 * 32 + 27, 29});
    KeyCap(g, {14 * 32 + 4, 5, 24, 22}, "+");
    KeyCap(g, {15 * 32 + 4, 5, 24, 22}, "-");
    return image;
}

Image HelpShort() {
    Image image(128, 64);
    Graphics g(image);
    Panel(g, {2, 8, 122, 48}, 10, kPanelTop, kPanelBottom, kBrass);
    KeyCap(g, {10, 20, 28, 24}, "F1");
    Text(g, "Controls", {42, 17, 80, 16}, 12, true, 0xFFE8D8A0, draw2d::TextAlign::Near);
    Text(g, "help", {42, 31, 80, 16}, 12, true, 0xFFE8D8A0, draw2d::TextAlign::Near);
    return image;
}

Image FoulInner() {
    Image image(128, 32);
    Graphics g(image);
    Path band;
    band.AddRoundedRect({4, 3, 120, 26}, 8);
    g.FillPath(Brush::Solid(0xD0400808), band);
    g.DrawPath(Pen{0xFFF0C040, 1.5f}, band);
    OutlinedText(g, "FOUL", {0, 2, 128, 28}, 22, 0xFFFFE8D0, 0xFF600000);
    return image;
}

// The flash that zooms onto the banner: a glowing red frame.
Image FoulOuter() {
    Image image(128, 32);
    Graphics g(image);
    for (int i = 0; i < 4; ++i) {
        Path glow;
        const float inset = float(i) * 1.5f;
        glow.AddRoundedRect({1 + inset, 1 + inset, 126 - 2 * inset, 30 - 2 * inset}, 9);
        g.DrawPath(Pen{WithAlpha(0xFF3020, uint32_t(70 + 50 * i)), 1.5f}, glow);
    }
    OutlinedText(g, "FOUL", {0, 2, 128, 28}, 22, 0xFFFF6040, 0xFF400000);
    return image;
}

// The cue ball's face with a cross of thin guides.
Image BallMarker() {
    Image image(128, 128);
    Graphics g(image);
    g.FillEllipse({0, 0, 78, 78}, 0x60000000);
    Sphere(g, 39, 39, 36, 0xFFF4F0E4);
    g.DrawLine(Pen{0x50303030, 1.0f}, {39, 6}, {39, 72});
    g.DrawLine(Pen{0x50303030, 1.0f}, {6, 39}, {72, 39});
    Path ring;
    ring.AddArc({24.5f, 24.5f, 29, 29}, 0, 360);
    g.DrawPath(Pen{0x40303030, 1.0f}, ring);
    return image;
}

// The cue tip's contact: a red dot in a dark ring.
Image ShotMarker() {
    Image image(16, 16);
    Graphics g(image);
    g.FillEllipse({1, 1, 14, 14}, 0xC0101010);
    g.FillEllipse({3, 3, 10, 10}, 0xFFE02828);
    g.FillEllipse({5, 4.5f, 3, 3}, 0xFFFF9C8C);
    return image;
}

// The cue ball on the cloth seen from the side, with the degrees of elevation about the cue's pivot.
Image AngleBall() {
    Image image(128, 128);
    Graphics g(image);
    Path back;
    back.AddArc({-40, 4, 112, 112}, 270, 90);
    back.AddLine({72, 60}, {72, 77});
    back.AddLine({72, 77}, {0, 77});
    back.AddLine({0, 77}, {0, 4});
    back.CloseFigure();
    g.FillPath(Brush::Solid(0x90101A18), back);
    g.DrawPath(Pen{0xA0D8B25A, 1.2f}, back);
    g.FillRect({0, 66, 78, 12}, Brush::Solid(0xC0145A32));
    g.DrawLine(Pen{0xFF0A3A1E, 1.0f}, {0, 66.5f}, {78, 66.5f});
    for (int d = 0; d <= 90; d += 15) {
        const float a = float(d) * kPi / 180.0f;
        const float inner = d % 45 == 0 ? 44.0f : 50.0f;
        g.DrawLine(Pen{0xB0E8D8A0, d % 45 == 0 ? 1.5f : 1.0f}, {16 + std::cos(a) * inner, 60 - std::sin(a) * inner},
                   {16 + std::cos(a) * 56, 60 - std::sin(a) * 56});
    }
    Sphere(g, 8, 58, 8, 0xFFF4F0E4);
    return image;
}

// A cue stick with its chalked tip at the pivot's end and the dark butt at the far end.
Image AngleStick() {
    Image image(64, 8);
    Graphics g(image);
    g.FillRect({0, 2.5f, 3, 3}, Brush::Solid(0xFF3A70C0));
    g.FillRect({3, 2.5f, 4, 3}, Brush::Solid(0xFFF4F0E4));
    Path shaft;
    shaft.AddLine({7, 2.5f}, {40, 2});
    shaft.AddLine({40, 2}, {40, 6});
    shaft.AddLine({40, 6}, {7, 5.5f});
    shaft.CloseFigure();
    g.FillPath(Brush::Solid(0xFFE8C890), shaft);
    Path butt;
    butt.AddLine({40, 2}, {63, 1});
    butt.AddLine({63, 1}, {63, 7});
    butt.AddLine({63, 7}, {40, 6});
    butt.CloseFigure();
    g.FillPath(Brush::Solid(0xFF2A1408), butt);
    g.FillRect({40, 2, 1.5f, 4}, Brush::Solid(kBrass));
    return image;
}

// A half dial about the needle's pivot at (60, 54): a scale from 0 to 12 metres per second running
// from green through yellow to red, with figures every 3.
Image SpeedPanel() {
    Image image(128, 64);
    Graphics g(image);
    Path dial;
    dial.AddArc({6, 0, 108, 108}, 180, 180);
    dial.AddLine({114, 54}, {114, 58});
    dial.AddLine({114, 58}, {6, 58});
    dial.CloseFigure();
    g.FillPath(Brush::Solid(0xE0101A18), dial);
    g.DrawPath(Pen{kBrass, 1.6f}, dial);
    for (int i = 0; i <= 48; ++i) {
        const float t = float(i) / 48.0f, a = kPi * (1.0f - t);
        const uint32_t colour =
            t < 0.5f ? Brush::Mix(0xFF40C060, 0xFFF0D040, t * 2) : Brush::Mix(0xFFF0D040, 0xFFE03020, t * 2 - 1);
        const float inner = i % 4 == 0 ? 40.0f : 45.0f;
        g.DrawLine(Pen{colour, i % 4 == 0 ? 2.0f : 1.2f}, {60 + std::cos(a) * inner, 54 - std::sin(a) * inner},
                   {60 + std::cos(a) * 50, 54 - std::sin(a) * 50});
    }
    for (int v = 0; v <= 12; v += 3) {
        const float a = kPi * (1.0f - float(v) / 12.0f);
        Text(g, std::to_string(v), {60 + std::cos(a) * 31 - 10, 54 - std::sin(a) * 31 - 7, 20, 14}, 10, true,
             0xFFE8D8A0);
    }
    Text(g, "m/s", {44, 40, 32, 12}, 9, false, 0xC0C8C8C8);
    return image;
}

// The needle: its tip at the left end, its hub at the right where it turns.
Image SpeedArrow() {
    Image image(64, 8);
    Graphics g(image);
    Path needle;
    needle.AddLine({12, 4}, {56, 1.5f});
    needle.AddLine({56, 1.5f}, {56, 6.5f});
    needle.CloseFigure();
    g.FillPath(Brush::Solid(0xFFF04828), needle);
    g.FillEllipse({55, 0.5f, 7, 7}, 0xFFD8D8D8);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_gui_textures <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::pair<const char*, std::function<Image()>> textures[] = {
        {"gui_main_window", MainWindow},
        {"gui_main_button", MainButton},
        {"gui_pool_dropballs", PoolDropBalls},
        {"gui_pool_balls_set", PoolBallsSet},
        {"gui_pool_openballs", PoolOpenBalls},
        {"gui_digit_score", DigitScore},
        {"gui_digit_mark_up", [] { return DigitMark(0xFFF0E6C8); }},
        {"gui_digit_mark_dn", [] { return DigitMark(0xFFC83828); }},
        {"gui_digit_shooter", DigitShooter},
        {"gui_timer_panel", TimerPanel},
        {"gui_timer_arrow", Hand},
        {"gui_man8_ball", BallInHand},
        {"gui_man8_see", ChatAttention},
        {"gui_chat_messages", ChatMessages},
        {"gui_chat_editline", ChatEditLine},
        {"gui_signs_set", SignsSet},
        {"gui_help_short", HelpShort},
        {"gui_foulmsg_ins", FoulInner},
        {"gui_foulmsg_out", FoulOuter},
        {"gui_ball_marker", BallMarker},
        {"gui_shot_marker", ShotMarker},
        {"gui_angle_ball", AngleBall},
        {"gui_angle_stick", AngleStick},
        {"gui_speed_panel", SpeedPanel},
        {"gui_speed_arrow", SpeedArrow},
    };
    for (const auto& [name, draw] : textures) {
        const std::string path = (folder / (std::string(name) + ".png")).string();
        if (!draw().SavePng(path)) {
            std::fprintf(stderr, "gen_gui_textures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
