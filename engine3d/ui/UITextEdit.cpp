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

} // namespace

bool UITextEdit::CreateControl(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect, int32_t frameWidth, int32_t frameHeight) {
    if (!Create(flags, offsetX, offsetY, rect)) return false;
    FontResource* font = ResourceController::FindOrRegisterFont("font_arial_12");
    textCell_ = CreateCellObject(group_, "");
    textCell_->Create(rect, kFieldQuad, frameWidth, frameHeight, 1, 0);
    textCell_->CreateTexts(1, font, kFieldText, gfx::DT_SINGLELINE, UIText::ShadowNone);
    textCell_->ArrangeTexts(3, 0, 0, 0, 0);
    caretCell_ = CreateCellObject(group_, "");
    caretCell_->Create({rect.x + 3, rect.y + 2, 2, rect.height - 6}, kCaretQuad, 0, 0, 1, 0);
    caretCell_->SetUntextured(true);
    AddElement(textCell_);
    AddElement(caretCell_);
    return true;
}

std::string UITextEdit::GetText() const {
    std::string text;
    if (textCell_) textCell_->GetText(text, 0);
    return text;
}

int UITextEdit::MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (!textCell_) return NotHandled;
    if (message == win::WM_KEYDOWN) {
        // While the interface is closed the player is at the table: the game's own keys stay with it.
        if (!UIFrameWork::Instance().IsModal() && IsGameKey(uint32_t(wParam))) return NotHandled;
        if (wParam == win::VK_RETURN) {
            const std::string text = GetText();
            if (!text.empty()) {
                UIFrameWork::Instance().PostEvent({UIEventText, id_, text, 0});
                if (clearAfterEnter_) SetText("");
            }
            return Handled;
        }
        return OnKeyDown(uint32_t(wParam)) ? Handled : NotHandled;
    }
    if (message == win::WM_CHAR) {
        const win::UINT scanCode = win::UINT((uint64_t(lParam) >> 16) & 0xFF);
        if (IsGameKey(win::MapVirtualKeyA(scanCode, win::MAPVK_VSC_TO_VK))) return NotHandled;
        return OnChar(uint8_t(wParam)) ? Handled : NotHandled;
    }
    return NotHandled;
}

bool UITextEdit::OnKeyDown(uint32_t virtualKey) {
    std::string text = GetText();
    const int32_t length = int32_t(text.size());
    switch (virtualKey) {
    case win::VK_BACK:
        if (caret_ >= 1 && !text.empty()) {
            --caret_;
            text.erase(size_t(caret_), 1);
            textCell_->SetText(text, 0, false);
        }
        break;
    case win::VK_END: caret_ = length; break;
    case win::VK_HOME: caret_ = 0; break;
    case win::VK_LEFT:
        if (caret_ > 0) --caret_;
        break;
    case win::VK_RIGHT:
        if (caret_ < length) ++caret_;
        break;
    case win::VK_DELETE:
        if (caret_ < length) {
            text.erase(size_t(caret_), 1);
            textCell_->SetText(text, 0, false);
        }
        break;
    default: return false;
    }
    PlaceCaret();
    return true;
}

bool UITextEdit::OnChar(uint8_t character) {
    if (!textCell_) return false;
    if (maxLength_ >= 1 && caret_ == maxLength_) return true;
    if (character < 32) return false;
    const std::string previous = GetText();
    if (maxLength_ >= 1 && int32_t(previous.size()) >= maxLength_) return false;
    std::string text = previous;
    text.insert(size_t(caret_), 1, char(character));
    textCell_->SetText(text, 0, true);
    win::RECT measured;
    textCell_->MeasureText(measured, -1, 0);
    const UIRect cell = textCell_->GetRect();
    if (cell.x + cell.width - measured.right < kRightMargin) {
        textCell_->SetText(previous, 0, false);
        return true;
    }
    ++caret_;
    PlaceCaret();
    return true;
}

// The caret cell is moved with the text, so a field cleared after Enter shows its caret at the start.
void UITextEdit::SetText(const std::string& text) {
    if (!textCell_) return;
    textCell_->SetText(text, 0, true);
    caret_ = int32_t(text.size());
    PlaceCaret();
}

bool UITextEdit::SetTexture(TextureResource* texture) {
    if (!textCell_) return false;
    textCell_->Textures().assign(1, texture);
    return true;
}

void UITextEdit::PlaceCaret() {
    if (!textCell_ || !caretCell_) return;
    const UIText* line = textCell_->GetLine(0);
    if (!line) return;
    win::RECT measured;
    const int32_t width = caret_ > 0 ? line->Measure(measured, caret_) : 0;
    caretCell_->MoveTo(line->GetRect().x + width, caretCell_->GetRect().y);
}
