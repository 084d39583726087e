#include "lobby/dialogs/MsgBox.h"

#include "lobby/dialogs/MessageText.h"
#include "lobby/gui/GuiHost.h"

#include <algorithm>
#include <iterator>

namespace lobby {

namespace {
constexpr int kBoxImage = 25;
constexpr int kTwoButtonSpacing = 100;
// Room for the longest texts on two lines in the lobby's fonts; the buttons stand below the second line.
constexpr int kTextWidth = 520;
constexpr int kTextHeight = 80;
constexpr int kButtonsOffset = 70;
}  // namespace

MsgBox::MsgBox(int boxId, int button1, int button2, int button3) : Dialog(DialogStyle::Box), m_buttons(0x11, 120, 45) {
    SetId(boxId);
    image = kBoxImage;
    // The box is as large as its picture, centred on the screen it covers.
    SetSize(0x11, 0, 0);
    SetAlignment(0x11);

    m_text.SetSize(0, kTextWidth, kTextHeight);
    m_text.SetAlignment(0x21);
    m_text.SetOffset(0, 120, false);
    m_text.SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle, false);
    m_text.colourSet = 10;
    m_text.fontSet = 4;
    m_text.fontSize = 1;
    m_text.SetText(GetMessageText(static_cast<uint32_t>(boxId)));

    m_buttons.SetAlignment(0x11);
    m_buttons.SetOffset(0, kButtonsOffset, false);
    const int buttons[] = {button1, button2, button3};
    const int count =
        static_cast<int>(std::count_if(std::begin(buttons), std::end(buttons), [](int b) { return b > 0; }));
    if (count == 2)
        m_buttons.SetSpacing(kTwoButtonSpacing, 0);
    for (int button : buttons)
        if (button > 0)
            m_buttons.AddItem(GetMessageText(static_cast<uint32_t>(button)), button, true);

    AddChild(&m_text, false);
    AddChild(&m_buttons, false);
}

void MsgBox::SetText(const std::string& text) {
    m_text.SetText(text.empty() ? GetMessageText(static_cast<uint32_t>(GetId())) : text);
}

void MsgBox::OnCommand(FrameItem* item) {
    if (item && GetGuiHost())
        GetGuiHost()->OnCommand(GetId(), item->GetId());
}

}  // namespace lobby
