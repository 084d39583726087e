/*
 * Builds a text field from two cells in the window's render group: a textured quad holding one
 * line of text, and a thin untextured caret quad. Its message handling turns keys into edits.
 * MsgProc sends editing keys to OnKeyDown and typed characters to OnChar. Both change the text
 * cell's line and call PlaceCaret, which moves the caret cell to the measured width of the text
 * before the caret index.
 */
#include "engine3d/ui/UITextEdit.h"

#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIFactories.h"
#include "engine3d/ui/UIFrameWork.h"
#include "platform/gfx/Font.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Win.h"

namespace {

constexpr uint32_t kFieldQuad = 0xBEFFDCEB;
constexpr uint32_t kFieldText = 0xC8FFFFFF;
constexpr uint32_t kCaretQuad = 0x73FFD282;
// A character is refused when the text would come this near the field's right edge.
constexpr int32_t kRightMargin = 4;

bool IsGameKey(uint32_t virtualKey) {
    IPlayControl* control = UIFrameWork::Instance().GetPlayControl();
    return control && control->IsGameKey(virtualKey);
}

}  // namespace

bool UITextEdit::CreateControl(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect, int32_t frameWidth,
                               int32_t frameHeight) {
    if (!Create(flags, offsetX, offsetY, rect))
        return false;
    FontResource* font = ResourceController::FindOrRegisterFont("font_arial_12");
    m_textCell = CreateCellObject(m_group, "");
    m_textCell->Create(rect, kFieldQuad, frameWidth, frameHeight, 1, 0);
    m_textCell->CreateTexts(1, font, kFieldText, gfx::DT_SINGLELINE, UIText::ShadowNone);
    m_textCell->ArrangeTexts(3, 0, 0, 0, 0);
    m_caretCell = CreateCellObject(m_group, "");
    // The caret is 2 pixels wide, 3 in from the field's left and 2 down; a field 20 high gets a
    // caret 14 high.
    m_caretCell->Create({rect.x + 3, rect.y + 2, 2, rect.height - 6}, kCaretQuad, 0, 0, 1, 0);
    m_caretCell->SetUntextured(true);
    // The cells are added after they are created, so AddElement moves their window-relative
    // rectangles into screen pixels.
    AddElement(m_textCell);
    AddElement(m_caretCell);
    return true;
}

std::string UITextEdit::GetText() const {
    std::string text;
    if (m_textCell)
        m_textCell->GetText(text, 0);
    return text;
}

int UITextEdit::MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (!m_textCell)
        return NotHandled;
    if (message == win::WM_KEYDOWN) {
        // While the interface is closed the player is at the table: the game's own keys stay with it.
        if (!UIFrameWork::Instance().IsModal() && IsGameKey(uint32_t(wParam)))
            return NotHandled;
        if (wParam == win::VK_RETURN) {
            const std::string text = GetText();
            // Enter on an empty field is still handled but posts nothing.
            if (!text.empty()) {
                UIFrameWork::Instance().PostEvent({UIEventText, m_id, text, 0});
                if (m_clearAfterEnter)
                    SetText("");
            }
            return Handled;
        }
        return OnKeyDown(uint32_t(wParam)) ? Handled : NotHandled;
    }
    if (message == win::WM_CHAR) {
        // Bits 16-23 of lParam hold the scan code. Mapped back to a virtual key, it lets a
        // character whose key belongs to the game pass through, whether or not the interface is
        // modal.
        const win::UINT scanCode = win::UINT((uint64_t(lParam) >> 16) & 0xFF);
        if (IsGameKey(win::MapVirtualKeyA(scanCode, win::MAPVK_VSC_TO_VK)))
            return NotHandled;
        return OnChar(uint8_t(wParam)) ? Handled : NotHandled;
    }
    return NotHandled;
}

bool UITextEdit::OnKeyDown(uint32_t virtualKey) {
    std::string text = GetText();
    const int32_t length = int32_t(text.size());
    switch (virtualKey) {
        case win::VK_BACK:
            // Backspace removes the character before the caret and moves the caret left; Delete
            // removes the one at the caret and leaves the caret where it is.
            if (m_caret >= 1 && !text.empty()) {
                --m_caret;
                text.erase(size_t(m_caret), 1);
                m_textCell->SetText(text, 0, false);
            }
            break;
        case win::VK_END:
            m_caret = length;
            break;
        case win::VK_HOME:
            m_caret = 0;
            break;
        case win::VK_LEFT:
            if (m_caret > 0)
                --m_caret;
            break;
        case win::VK_RIGHT:
            if (m_caret < length)
                ++m_caret;
            break;
        case win::VK_DELETE:
            if (m_caret < length) {
                text.erase(size_t(m_caret), 1);
                m_textCell->SetText(text, 0, false);
            }
            break;
        default:
            // Other keys are left for the caller, and the caret is not moved.
            return false;
    }
    PlaceCaret();
    return true;
}

bool UITextEdit::OnChar(uint8_t character) {
    if (!m_textCell)
        return false;
    // With a maximum set, a caret already at it swallows the character.
    if (m_maxLength >= 1 && m_caret == m_maxLength)
        return true;
    if (character < 32)
        return false;
    const std::string previous = GetText();
    if (m_maxLength >= 1 && int32_t(previous.size()) >= m_maxLength)
        return false;
    std::string text = previous;
    text.insert(size_t(m_caret), 1, char(character));
    m_textCell->SetText(text, 0, true);
    win::RECT measured;
    m_textCell->MeasureText(measured, -1, 0);
    const UIRect cell = m_textCell->GetRect();
    // The whole new text is measured. For a cell from 100 to 300, a text ending at 297 leaves 3 <
    // 4 pixels, so the previous text is restored and the character is consumed without moving the
    // caret.
    if (cell.x + cell.width - measured.right < kRightMargin) {
        m_textCell->SetText(previous, 0, false);
        return true;
    }
    ++m_caret;
    PlaceCaret();
    return true;
}

// The caret cell is moved with the text, so a field cleared after Enter shows its caret at the start.
void UITextEdit::SetText(const std::string& text) {
    if (!m_textCell)
        return;
    m_textCell->SetText(text, 0, true);
    m_caret = int32_t(text.size());
    PlaceCaret();
}

bool UITextEdit::SetTexture(TextureResource* texture) {
    if (!m_textCell)
        return false;
    m_textCell->Textures().assign(1, texture);
    return true;
}

void UITextEdit::PlaceCaret() {
    if (!m_textCell || !m_caretCell)
        return;
    const UIText* line = m_textCell->GetLine(0);
    if (!line)
        return;
    win::RECT measured;
    // The caret's x is the line's left plus the width of its first m_caret characters, so caret 0
    // sits at the line's left edge; its y does not change.
    const int32_t width = m_caret > 0 ? line->Measure(measured, m_caret) : 0;
    m_caretCell->MoveTo(line->GetRect().x + width, m_caretCell->GetRect().y);
}
