/*
 * Builds a button from a two-cell group, where cell 0 is the normal look and cell 1 the pressed
 * one, and runs it on mouse and key messages. A press inside sets the pressed state and shows cell
 * 1. A release inside posts UIEventButton with the button's id. Leaving the rectangle, or any
 * release, drops the press and shows cell 0 again. The hot key posts the same event directly.
 */
#include "engine3d/ui/UIButton.h"

#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIFactories.h"
#include "engine3d/ui/UIFrameWork.h"
#include "platform/gfx/Font.h"
#include "platform/win/Messages.h"

namespace {

constexpr uint32_t kNormalText = 0x73CDBE82;
constexpr uint32_t kPressedText = 0x69B9AF69;
constexpr uint32_t kPressedQuad = 0xFFE6E6E6;
constexpr uint32_t kTextFormat = gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE;

}  // namespace

bool UIButton::CreateControl(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect, int32_t frameWidth,
                             int32_t frameHeight) {
    if (!Create(flags, offsetX, offsetY, rect))
        return false;
    FontResource* normal = ResourceController::FindOrRegisterFont("font_arial_20");
    FontResource* pressed = ResourceController::FindOrRegisterFont("font_arial_18");
    m_cells = CreateMultiCellObject(m_group, "");
    // Two cells with one frame each. Both get one text line filling the cell, and the pressed one
    // is then inset and recoloured.
    m_cells->Create(rect, 0xFFFFFFFF, UIMultiCellObject::OnTop, frameWidth, frameHeight, 2, 1);
    AddElement(m_cells);
    UICellObject* up = m_cells->GetCell(0);
    UICellObject* down = m_cells->GetCell(1);
    up->CreateTexts(1, normal, kNormalText, kTextFormat, UIText::ShadowShifted);
    down->CreateTexts(1, pressed, kPressedText, kTextFormat, UIText::ShadowShifted);
    down->Inset(2, 1);
    down->SetColor(kPressedQuad);
    up->ArrangeTexts(0, 0, 0, 0, 0);
    down->ArrangeTexts(0, 0, 0, 0, 0);
    m_cells->SelectCell(0);
    return true;
}

bool UIButton::Inside(win::LPARAM lParam) const {
    // The low word of lParam is x and the high word is y, both taken as unsigned. Edges count as
    // inside: a button 100 wide at x 10 takes x from 10 to 110.
    const int32_t x = int32_t(uint32_t(lParam) & 0xFFFF), y = int32_t((uint32_t(lParam) >> 16) & 0xFFFF);
    return x - m_rect.x >= 0 && x - m_rect.x <= m_rect.width && y - m_rect.y >= 0 && y - m_rect.y <= m_rect.height;
}

void UIButton::Release() {
    ClearState(StatePressed);
    if (m_cells)
        m_cells->SelectCell(0);
}

int UIButton::MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    UIFrameWork& framework = UIFrameWork::Instance();
    switch (message) {
        case win::WM_LBUTTONDOWN:
            if (!Inside(lParam))
                return NotHandled;
            // Cell 1 is selected only when SetState returns true.
            if (SetState(StatePressed) && m_cells)
                m_cells->SelectCell(1);
            return Handled;
        case win::WM_LBUTTONUP: {
            if (!HasState(StatePressed))
                return NotHandled;
            const bool inside = Inside(lParam);
            if (inside)
                framework.PostEvent({UIEventButton, m_id, "", 0});
            Release();
            // A release outside still ends the press, but it posts nothing and leaves the message
            // to other windows.
            return inside ? Handled : NotHandled;
        }
        case win::WM_MOUSEMOVE:
            if (Inside(lParam))
                return Handled;
            if (HasState(StatePressed))
                Release();
            return NotHandled;
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN:
            // The hot key works only while the interface is open and this button's top window is
            // open.
            if (m_hotKey == 0 || wParam != m_hotKey || !framework.IsModal() ||
                !framework.GetTopWindow(this)->HasState(StateOpen))
                return NotHandled;
            framework.PostEvent({UIEventButton, m_id, "", 0});
            Release();
            return Handled;
        default:
            return NotHandled;
    }
}

void UIButton::SetText(const std::string& text) {
    if (!m_cells)
        return;
    for (size_t i = 0; i < m_cells->GetCellCount(); ++i)
        m_cells->GetCell(i)->SetText(text, 0, true);
}

bool UIButton::SetTexture(TextureResource* texture) {
    if (!texture || !m_cells)
        return false;
    m_cells->Textures().assign(1, texture);
    return true;
}
