// Buttons and the text field on a real device with the room's fonts: the field's editing keys, its
// limit and caret as a table of key sequences, the layout against the back buffer, and a window
// with a button and a text field over a plain background (written as a PNG).
#include "UiFixture.h"

#include "ScreenPicture.h"

#include "engine3d/ui/UIButton.h"
#include "engine3d/ui/UIFactories.h"
#include "engine3d/ui/UIFrameWork.h"
#include "engine3d/ui/UITextEdit.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Opaque clear colour for every draw; pixels still equal to it were left untouched by the window.
constexpr uint32_t kBackground = 0xFF24402F;

class UIControlsDrawTest : public UiFixture {
protected:
    // The framework is a singleton that outlives each test, so its windows are released first,
    // before the fixture's own teardown runs.
    void TearDown() override {
        m_framework.Release();
        UiFixture::TearDown();
    }

    // Creates a top-level text field at (20, 20), width pixels wide and 16 high. A maxLength of 0
    // accepts any length in the cases below. Layout runs at once so that the cell rectangles used
    // for caret checks are already placed.
    UITextEdit* Field(int32_t width, int32_t maxLength) {
        UITextEdit* field = m_framework.CreateUIWindow<UITextEdit>(nullptr, true);
        EXPECT_TRUE(field->CreateControl(0x11, 20, 20, {0, 0, width, 16}, 128, 16));
        field->SetMaxLength(maxLength);
        m_framework.Layout();
        return field;
    }

    UIFrameWork& m_framework = UIFrameWork::Instance();
};

// Steps of a key sequence: a character, or a virtual key (as a negative number).
constexpr int Key(uint32_t virtualKey) { return -int(virtualKey); }

TEST_F(UIControlsDrawTest, EditingKeysLimitAndCaret) {
    RegisterScene();
    ResourceController::FindOrRegisterFont("font_arial_12");
    ASSERT_TRUE(StartDevice());
    struct Case {
        const char* what;
        int32_t width, maxLength;
        std::vector<int> steps;
        std::string text;
        int32_t caret;
    };
    // Each case starts from a fresh, empty field. Tab (9) and escape (27) are dropped, and a full
    // field refuses an insert without moving the caret, so it stays at 2 in the last case.
    const Case cases[] = {
        {"typing", 200, 0, {'c', 'u', 'e'}, "cue", 3},
        {"Windows-1252 letters",
         200,
         0,
         {'S', 0xE9, 'b', 0xE2, 's', 't', 0xEF, 'e', 'n'},
         "S\xE9"
         "b\xE2"
         "st\xEF"
         "en",
         9},
        {"control characters are not typed", 200, 0, {'a', 9, 27, 'b'}, "ab", 2},
        {"insert at the caret", 200, 0, {'a', 'c', Key(win::VK_LEFT), 'b'}, "abc", 2},
        {"home and end", 200, 0, {'b', 'c', Key(win::VK_HOME), 'a', Key(win::VK_END), 'd'}, "abcd", 4},
        {"backspace", 200, 0, {'a', 'b', 'c', Key(win::VK_LEFT), Key(win::VK_BACK)}, "ac", 1},
        {"backspace at the start", 200, 0, {'a', Key(win::VK_HOME), Key(win::VK_BACK)}, "a", 0},
        {"delete", 200, 0, {'a', 'b', 'c', Key(win::VK_HOME), Key(win::VK_DELETE)}, "bc", 0},
        {"delete at the end", 200, 0, {'a', 'b', Key(win::VK_DELETE)}, "ab", 2},
        {"left stops at 0, right at the end",
         200,
         0,
         {'a', Key(win::VK_LEFT), Key(win::VK_LEFT), Key(win::VK_RIGHT), Key(win::VK_RIGHT)},
         "a",
         1},
        {"limit", 200, 3, {'1', '2', '3', '4'}, "123", 3},
        {"limit with the caret inside", 200, 3, {'1', '2', '3', Key(win::VK_LEFT), '4'}, "123", 2},
    };
    for (const Case& c : cases) {
        UITextEdit* field = Field(c.width, c.maxLength);
        for (int step : c.steps) {
            // Editing keys go in as WM_KEYDOWN and must report Handled; characters go in as
            // WM_CHAR, and their result is not checked.
            if (step < 0)
                EXPECT_EQ(field->MsgProc(win::WM_KEYDOWN, win::WPARAM(-step), 0), UIWindow::Handled) << c.what;
            else
                field->MsgProc(win::WM_CHAR, win::WPARAM(step), 0);
        }
        EXPECT_EQ(field->GetText(), c.text) << c.what;
        EXPECT_EQ(field->GetCaret(), c.caret) << c.what;
        // The caret cell stands after the first caret characters.
        win::RECT measured;
        field->GetTextCell()->MeasureText(measured, c.caret, 0);
        // With the caret at 0 no text is measured, so the caret must sit at the first line's left
        // edge.
        EXPECT_EQ(field->GetCaretCell()->GetRect().x,
                  c.caret > 0 ? measured.right : field->GetTextCell()->GetLine(0)->GetRect().x)
            << c.what;
        // A key down for a plain letter is not an editing key and is left unhandled; typed text
        // arrives only through WM_CHAR.
        EXPECT_EQ(field->MsgProc(win::WM_KEYDOWN, 'A', 0), UIWindow::NotHandled) << c.what;
    }

    // A narrow field takes characters until the text would come within 4 pixels of its right edge.
    UITextEdit* narrow = Field(40, 0);
    // OnChar reports true for every 'W', including those the width margin refuses.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(narrow->OnChar('W'));
    const std::string text = narrow->GetText();
    EXPECT_FALSE(text.empty());
    EXPECT_LT(text.size(), 8u);
    EXPECT_EQ(narrow->GetCaret(), int32_t(text.size()));
    win::RECT measured;
    narrow->GetTextCell()->MeasureText(measured, -1, 0);
    const UIRect cell = narrow->GetTextCell()->GetRect();
    EXPECT_GE(cell.x + cell.width - measured.right, 4);
    // SetText skips the width check, so appending one more W shows that the next character would
    // have crossed the 4 pixel margin.
    narrow->SetText(text + "W");
    narrow->GetTextCell()->MeasureText(measured, -1, 0);
    EXPECT_LT(cell.x + cell.width - measured.right, 4) << "one more would have come too near";
}

TEST_F(UIControlsDrawTest, EnterPostsTheTextAndClearsTheField) {
    RegisterScene();
    ResourceController::FindOrRegisterFont("font_arial_12");
    ASSERT_TRUE(StartDevice());
    UITextEdit* field = Field(200, 0);
    field->SetId(5);
    const int32_t start = field->GetCaretCell()->GetRect().x;
    // Enter on an empty field is still handled but posts no event.
    EXPECT_EQ(field->MsgProc(win::WM_KEYDOWN, win::VK_RETURN, 0), UIWindow::Handled) << "an empty field posts nothing";
    UIEvent event;
    EXPECT_FALSE(m_framework.PopEvent(event));
    // SetText puts the caret after the last of the nine characters.
    field->SetText("good shot");
    EXPECT_EQ(field->GetCaret(), 9);
    EXPECT_GT(field->GetCaretCell()->GetRect().x, start + 30);
    EXPECT_EQ(field->MsgProc(win::WM_KEYDOWN, win::VK_RETURN, 0), UIWindow::Handled);
    ASSERT_TRUE(m_framework.PopEvent(event));
    EXPECT_EQ(event.Type, UIEventText);
    EXPECT_EQ(event.Id, 5);
    EXPECT_EQ(event.Text, "good shot");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(field->GetCaretCell()->GetRect().x, start) << "the caret goes back with the cleared text";
    // With clearing after Enter turned off, the text stays in the field.
    field->SetClearAfterEnter(false);
    field->SetText("again");
    field->MsgProc(win::WM_KEYDOWN, win::VK_RETURN, 0);
    EXPECT_EQ(field->GetText(), "again");
}

TEST_F(UIControlsDrawTest, LayoutFollowsTheBackBufferAndWindowWithButtonAndTextField) {
    RegisterScene();
    TextureResource* panel = ResourceController::FindOrRegisterTexture("txtr_panel");
    TextureResource* button = ResourceController::FindOrRegisterTexture("txtr_button");
    TextureResource* fieldTexture = ResourceController::FindOrRegisterTexture("txtr_field");

    UIWindow* window = m_framework.CreateUIWindow<UIWindow>(nullptr, true);
    // The window is centred on the back buffer and has a single full-size background cell carrying
    // the panel texture and a centred title line.
    ASSERT_TRUE(window->Create(UIWindow::AnchorCentreX | UIWindow::AnchorCentreY, 0, 0, {0, 0, 240, 130}));
    UICellObject* background = CreateCellObject(window->GetRenderGroup(), "");
    background->Create({0, 0, 240, 130}, 0xF0FFFFFF, 0, 0, 1, 0);
    background->Textures().push_back(panel);
    background->CreateTexts(1, ResourceController::FindOrRegisterFont("font_arial_18"), 0xFFF4E8C8,
                            gfx::DT_CENTER | gfx::DT_SINGLELINE | gfx::DT_VCENTER, UIText::ShadowPlain);
    background->ArrangeTexts(0, 6, 0, 24, 0);
    background->SetText("Send a message", 0, true);
    window->AddElement(background);

    UITextEdit* field = m_framework.CreateUIWindow<UITextEdit>(window, true);
    ASSERT_TRUE(field->CreateControl(UIWindow::AnchorCentreX | UIWindow::AnchorTop, 0, 44, {0, 0, 200, 18}, 128, 16));
    field->SetTexture(fieldTexture);
    UIButton* send = m_framework.CreateUIWindow<UIButton>(window, false);
    ASSERT_TRUE(send->CreateControl(UIWindow::AnchorCentreX | UIWindow::AnchorBottom, 0, 12, {0, 0, 120, 36}, 0, 0));
    send->SetTexture(button);
    send->SetText("Send");

    ASSERT_TRUE(StartDevice());
    // The layout against the back buffer happens here, once the device exists; the desktop then
    // spans the full back buffer.
    m_framework.OnResetDevice();
    EXPECT_EQ(m_framework.GetDesktop()->GetRect(), (UIRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(window->GetRect(), (UIRect{40, 55, 240, 130}));
    // The field is centred in the window and 44 below its top: x = 40 + (240 - 200) / 2 = 60 and y
    // = 55 + 44 = 99. The button is centred and 12 above the bottom: x = 40 + (240 - 120) / 2 =
    // 100 and y = 55 + 130 - 12 - 36 = 137.
    EXPECT_EQ(field->GetRect(), (UIRect{60, 99, 200, 18}));
    EXPECT_EQ(send->GetRect(), (UIRect{100, 137, 120, 36}));
    EXPECT_EQ(background->GetRect(), (UIRect{40, 55, 240, 130})) << "elements follow their window";
    // The cast to uint8_t keeps characters above 127 from turning into negative codes.
    for (char c : std::string("Nice break!"))
        field->OnChar(uint8_t(c));
    m_framework.OpenWindow(window);

    std::vector<uint32_t> pixels = Draw(kBackground);
    EXPECT_FALSE(WriteScreenPicture("engine3d_ui_window.png", pixels, kWidth, kHeight).empty());
    // (10, 10) lies outside the window, which starts at (40, 55), so the clear colour must remain
    // there; (45, 60) lies just inside the panel.
    EXPECT_EQ(At(pixels, 10, 10), kBackground);
    EXPECT_NE(At(pixels, 45, 60), kBackground) << "the window's panel";
    const uint32_t plate = At(pixels, 104, 160);
    // (104, 160) is inside the button's rectangle (x 100 to 220, y 137 to 173); its red channel
    // must exceed blue by more than 40.
    EXPECT_GT((plate >> 16) & 0xFF, (plate & 0xFF) + 40) << "the brass button";

    // A pressed button shows its second cell.
    win::LPARAM inside = win::LPARAM((150u << 16) | 160u);
    send->SetState(UIWindow::StateOpen);
    EXPECT_TRUE(m_framework.MsgProc(nullptr, win::WM_LBUTTONDOWN, 0, inside));
    EXPECT_TRUE(send->GetCells()->GetCell(1)->IsEnabled());
    pixels = Draw(kBackground);
    EXPECT_FALSE(WriteScreenPicture("engine3d_ui_window_pressed.png", pixels, kWidth, kHeight).empty());
}

}  // namespace
