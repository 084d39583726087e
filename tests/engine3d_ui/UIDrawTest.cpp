// The elements drawn on a real device through the room effect's "RenderUIElement" technique: a panel
// with a shape, text lines and an arrow over a plain background (written as a PNG), the zoom effect,
// text measuring and scrolling with the room's fonts, and the resource cache's find-or-register.
#include "UiFixture.h"

#include "ScreenPicture.h"

#include "engine3d/render/GlobalTimer.h"
#include "engine3d/ui/UIFactories.h"

#include <numbers>

namespace {

// The clear colour passed to Draw; a pixel that still equals it had nothing drawn over it.
constexpr uint32_t kBackground = 0xFF1C3A2A;

// Adds to UiFixture a root group for interface elements and two helpers that read colour channels
// from the pixels Draw returns.
class UIDrawTest : public UiFixture {
protected:
    // Makes a parentless, unnamed group whose technique is "RenderUIElement"; every element of the
    // draw tests hangs under such a root so it is drawn with that technique.
    RenderGroup* InterfaceRoot() {
        RenderGroup* root = SceneController::Instance().CreateGroup(nullptr, "");
        root->SetTechnique("RenderUIElement");
        root->SetBeginFlags(gfx::D3DXFX_DONOTSAVESHADERSTATE);
        return root;
    }

    // Channel bytes of a 32-bit ARGB pixel: for 0xFF806040, Red gives 0x80 and Green 0x60.
    static int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
    static int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
};

// Asking twice by one name gives the same pointer, while plain RegisterTexture on that name
// returns null; a font lookup fails on a name a texture already holds, and on an empty name.
TEST_F(UIDrawTest, FindOrRegisterReturnsTheResourceOfANameEveryTime) {
    TextureResource* texture = ResourceController::FindOrRegisterTexture("txtr_panel");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(ResourceController::FindOrRegisterTexture("txtr_panel"), texture);
    EXPECT_EQ(ResourceController::RegisterTexture("txtr_panel"), nullptr)
        << "plain registration still refuses a taken name";
    FontResource* font = ResourceController::FindOrRegisterFont("font_arial_12");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(ResourceController::FindOrRegisterFont("font_arial_12"), font);
    EXPECT_EQ(ResourceController::FindOrRegisterFont("txtr_panel"), nullptr) << "a name held by another kind";
    EXPECT_EQ(ResourceController::FindOrRegisterFont(""), nullptr);
}

// Every element is built before StartDevice, so they must accept fonts and textures that have no
// device objects yet; one draw then gives the pixels that are saved and sampled.
TEST_F(UIDrawTest, PanelWithShapeTextAndArrowOverAPlainBackground) {
    RegisterScene();
    TextureResource* panelTexture = ResourceController::FindOrRegisterTexture("txtr_panel");
    TextureResource* buttonTexture = ResourceController::FindOrRegisterTexture("txtr_button");
    TextureResource* arrowTexture = ResourceController::FindOrRegisterTexture("txtr_arrow");
    FontResource* title = ResourceController::FindOrRegisterFont("font_arial_20");
    FontResource* body = ResourceController::FindOrRegisterFont("font_arial_12");
    RenderGroup* root = InterfaceRoot();

    UIShapeObject* shape = CreateShapeObject(root, "");
    // The shape covers x 40 to 280 and y 30 to 190, so the sample at (60, 170) lies in it but left
    // of every other element, which start at x 70.
    shape->Create({40, 30, 240, 160}, 0xFFF0E6D2, 0, 0);
    shape->Textures().push_back(panelTexture);

    UICellObject* heading = CreateCellObject(root, "");
    heading->Create({70, 50, 180, 28}, 0xFFFFFFFF, 0, 0, 1, 0);
    heading->Textures().push_back(buttonTexture);
    heading->CreateTexts(1, title, 0xFFFFF4D8, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE,
                         UIText::ShadowShifted);
    // All margins and the step at zero: one line filling the whole cell, as in the layout table of
    // the elements tests.
    heading->ArrangeTexts(0, 0, 0, 0, 0);
    heading->SetText("Eight-ball", 0, true);

    UICellObject* lines = CreateCellObject(root, "");
    lines->Create({70, 88, 180, 60}, 0x70000000, 0, 0, 1, 0);
    lines->SetUntextured(true);
    lines->CreateTexts(3, body, 0xFFFFFFFF, gfx::DT_SINGLELINE | gfx::DT_VCENTER, UIText::ShadowPlain);
    lines->ArrangeTexts(6, 4, 0, 18, 18);
    lines->AppendLine("Player 1: 3 balls left");
    lines->AppendLine("Player 2: 5 balls left");
    lines->AppendLine("Shot clock 0:25");

    UIArrow* arrow = CreateArrow(root, "");
    arrow->Create({170, 156, 64, 16}, 0xFFFFFFFF, 0, 0, 1, 0);
    arrow->Textures().push_back(arrowTexture);
    arrow->SetAngle(float(std::numbers::pi / 8));

    UICellObject* empty = CreateCellObject(root, "");
    // A zero-sized cell whose single line still spans 100 by 20 from the origin; the scan along
    // row 8 from x 0 to 39 stays in that line and left of the panel.
    empty->Create({0, 0, 0, 0}, 0xFFFF00FF, 0, 0, 1, 0);
    empty->CreateTexts(1, body, 0xFFFF00FF, 0, 0);
    empty->ArrangeTexts(0, 0, 100, 20, 0);
    empty->SetText("nothing", 0, false);

    ASSERT_TRUE(StartDevice());
    std::vector<uint32_t> pixels = Draw(kBackground);
    EXPECT_FALSE(WriteScreenPicture("engine3d_ui_panel.png", pixels, kWidth, kHeight).empty());

    EXPECT_EQ(At(pixels, 5, 5), kBackground) << "outside the panel";
    EXPECT_EQ(At(pixels, 40, 30), kBackground) << "the rim's outer corner fades to nothing";
    const uint32_t panel = At(pixels, 60, 170);
    EXPECT_GT(Red(panel), Green(panel)) << "walnut inside the shape";
    EXPECT_NE(panel, kBackground);
    // The arrow's right end stays put; its left end is turned down by a sixteenth turn.
    const uint32_t arrowPixel = At(pixels, 218, 164);
    EXPECT_GT(Red(arrowPixel), 0xC0);
    EXPECT_GT(Green(arrowPixel), 0x90);
    // The scan covers the dark box just inside its edges; the box's fill has zero red and green,
    // so only drawn text can give a pixel above 0xE0 in both.
    bool textDrawn = false;
    for (int x = 72; x < 248 && !textDrawn; ++x)
        for (int y = 92; y < 145 && !textDrawn; ++y)
            textDrawn = Red(At(pixels, x, y)) > 0xE0 && Green(At(pixels, x, y)) > 0xE0;
    EXPECT_TRUE(textDrawn) << "white text lines in the dark box";
    // Only the colour bits are compared, so a difference in alpha cannot hide the cell's colour
    // showing through.
    for (int x = 0; x < 40; ++x)
        EXPECT_NE(At(pixels, x, 8) & 0x00FFFFFF, 0x00FF00FFu) << "the empty cell draws neither quad nor text";
}

// Scale 2 first, a 1-second duration and no flash, on a 40 by 40 cell centred at (160, 120): the
// first frame spans 120 to 200 and 80 to 160, so (125, 85) and (195, 155) are lit and (115, 120)
// is not.
TEST_F(UIDrawTest, ZoomEffectDrawsTwiceItsSizeFirstAndItsOwnSizeWhenDone) {
    RegisterScene();
    RenderGroup* root = InterfaceRoot();
    UIEffectObject* effect = CreateEffectObject(root, "");
    effect->Create({140, 100, 40, 40}, 0xFFFFFFFF, 0, 0, 1, 0);
    effect->SetUntextured(true);
    effect->SetEffect(UIEffectObject::KindZoom, 2.0f, 1.0f, 1.0f, false);
    ASSERT_TRUE(StartDevice());
    // With no elapsed time the first draw shows the starting scale exactly.
    GlobalTimer::Instance().elapsedTime = 0.0;
    effect->Start();
    std::vector<uint32_t> first = Draw(0xFF000000);
    EXPECT_EQ(At(first, 125, 85), 0xFFFFFFFFu) << "twice the size about the centre (160, 120)";
    EXPECT_EQ(At(first, 195, 155), 0xFFFFFFFFu);
    EXPECT_EQ(At(first, 115, 120), 0xFF000000u);
    EXPECT_EQ(effect->GetQuad()[0].x, 140.0f) << "the quad is scaled only for the draw";
    // One frame of 2 seconds uses up the 1-second effect; the reset to zero before the last draw
    // lets that draw show the finished state, 140 to 180, without adding time.
    GlobalTimer::Instance().elapsedTime = 2.0;
    Draw(0xFF000000);
    GlobalTimer::Instance().elapsedTime = 0.0;
    std::vector<uint32_t> done = Draw(0xFF000000);
    EXPECT_EQ(At(done, 125, 85), 0xFF000000u);
    EXPECT_EQ(At(done, 145, 105), 0xFFFFFFFFu);
    EXPECT_TRUE(effect->IsEnabled()) << "a zoom without flash stays";
}

// Measuring before StartDevice yields an empty width; after it the line, laid out 120 wide from x
// 10, is measured by a character count, where -1 means the whole text.
TEST_F(UIDrawTest, MeasureAndAppendLineWithTheRoomFonts) {
    RegisterScene();
    FontResource* font = ResourceController::FindOrRegisterFont("font_arial_12");
    UICellObject* box = CreateCellObject(nullptr, "");
    box->Create({10, 10, 120, 60}, 0xFFFFFFFF, 0, 0, 1, 0);
    box->CreateTexts(3, font, 0xFFFFFFFF, gfx::DT_SINGLELINE, 0);
    box->ArrangeTexts(0, 0, 0, 0, 20);
    box->SetText("before the device", 0, true);
    win::RECT rect;
    box->MeasureText(rect, -1, 0);
    EXPECT_EQ(rect.right, rect.left) << "no font object yet";
    ASSERT_TRUE(StartDevice());

    box->SetText("Wellcome", 0, true);
    win::RECT whole, part, none;
    box->MeasureText(whole, -1, 0);
    box->MeasureText(part, 4, 0);
    box->MeasureText(none, 0, 0);
    EXPECT_EQ(whole.left, 10);
    EXPECT_GT(whole.right - whole.left, part.right - part.left);
    EXPECT_GT(part.right - part.left, 0);
    EXPECT_EQ(none.right, none.left);

    // Setting all three lines and then appending scrolls them up by one, so "one" drops out.
    box->SetText("one", 0, false);
    box->SetText("two", 1, false);
    box->SetText("three", 2, false);
    box->AppendLine("four");
    std::vector<std::string> texts(3);
    for (size_t i = 0; i < 3; ++i)
        box->GetText(texts[i], i);
    EXPECT_EQ(texts, (std::vector<std::string>{"two", "three", "four"}));

    // About twice the line's width: broken once, the top two lines scroll out.
    const std::string longText = "The cue ball must hit the lowest ball first";
    // AppendLine breaks the text at the longest prefix that fits the 120-pixel line and appends
    // both pieces, so two lines scroll out and "four" reaches the top; the pieces join back to the
    // whole text with nothing lost.
    box->AppendLine(longText);
    for (size_t i = 0; i < 3; ++i)
        box->GetText(texts[i], i);
    EXPECT_EQ(texts[0], "four");
    EXPECT_EQ(texts[1] + texts[2], longText);
    EXPECT_FALSE(texts[1].empty());
    // A separate UIText with the same font and a 120-wide rectangle checks the break: the first
    // piece fits, and adding the next character would not.
    UIText probe(font, 0, gfx::DT_SINGLELINE, 0);
    probe.SetRect(0, 0, 120, 20);
    probe.SetText(texts[1], false);
    EXPECT_LE(probe.Measure(rect, -1), 120);
    probe.SetText(texts[1] + texts[2][0], false);
    EXPECT_GT(probe.Measure(rect, -1), 120) << "the longest prefix that fits";
}

}  // namespace
