// A one-line text field with a caret: typed characters go in at the caret, the editing keys move it
// or remove characters, and Enter over a text posts UIEventText.
#pragma once

#include "engine3d/ui/UICellObject.h"
#include "engine3d/ui/UIWindow.h"

#include <string>

class UITextEdit : public UIWindow {
public:
    using UIWindow::UIWindow;

    // False (and no cells) when Create fails.
    bool CreateControl(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect, int32_t frameWidth,
                       int32_t frameHeight);
    int MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override;
    // True for the editing keys (Backspace, End, Home, Left, Right, Delete).
    bool OnKeyDown(uint32_t virtualKey);
    // Characters are Windows-1252 codes; those below 32 are not typed.
    bool OnChar(uint8_t character);

    // The caret goes to the end of the text.
    void SetText(const std::string& text);
    std::string GetText() const;
    bool SetTexture(TextureResource* texture);
    void PlaceCaret();

    void SetMaxLength(int32_t length) { m_maxLength = length; }
    void SetClearAfterEnter(bool clear) { m_clearAfterEnter = clear; }
    int32_t GetCaret() const { return m_caret; }
    UICellObject* GetTextCell() const { return m_textCell; }
    UICellObject* GetCaretCell() const { return m_caretCell; }

private:
    UICellObject* m_textCell = nullptr;
    UICellObject* m_caretCell = nullptr;
    bool m_clearAfterEnter = true;
    int32_t m_caret = 0;
    int32_t m_maxLength = 0;
};
