// A message box: a text and up to three buttons drawn over the dimmed previous dialog. It does not act
// on its buttons: each press goes to the application's command handler as (box id, button id).
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"

namespace lobby {

class MsgBox : public Dialog {
public:
    // Message texts that name the buttons (their ids are the button ids).
    enum Button { Ok = 24, Yes = 25, No = 26, Cancel = 27, Back = 28, Next = 29, Abort = 30, Retry = 31, Ignore = 32 };

    // Button ids of 0 or less are left out; the texts come from the message-text table.
    MsgBox(int boxId, int button1, int button2 = 0, int button3 = 0);

    // An empty text shows the table text of the box again. The box is not repainted here.
    void SetText(const std::string& text) override;
    std::string GetText() const override { return m_text.GetText(); }
    void OnCommand(FrameItem* item) override;

    const FrameItem& GetTextLine() const { return m_text; }
    const SelectMenu& GetButtons() const { return m_buttons; }

protected:
    FrameItem m_text;
    SelectMenu m_buttons;
};

}  // namespace lobby
