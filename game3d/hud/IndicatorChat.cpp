/*
 * Builds the chat box and keeps the attention icon in step with incoming lines. OnChatMessage
 * appends a line, arms the icon's countdown for an opponent's line and clears it for one's own.
 * Update runs the countdown down by the frame time and hides the icon once it passes zero.
 * m_perFrame is set only while the icon counts down.
 */
#include "game3d/hud/IndicatorChat.h"

#include "engine3d/render/GlobalTimer.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/hud/HudElements.h"
#include "platform/gfx/Font.h"

void IndicatorChat::Create() {
    m_window = CreateHudWindow(UIWindow::AnchorLeft | UIWindow::AnchorBottom, 3, 3, {0, 0, 191, 96}, false);
    m_messages = CreateHudCell(m_window, "txtr_gui_chat_messages", {0, 0, 191, 80}, 0xBEFFDCEB, 256, 128);
    m_messages->CreateTexts(6, HudFont("font_arial_12"), 0xDCE1E1E1, gfx::DT_SINGLELINE, UIText::ShadowPlain);
    m_messages->ArrangeTexts(3, 2, 184, 12, 12);
    m_window->AddElement(m_messages);
    m_icon = CreateHudCell(m_window, "txtr_gui_man8_see", {0, -73, 103, 100}, 0xFFFFFFFF, 128, 128);
    // The icon starts hidden until an opponent's line arrives.
    m_icon->SetEnabled(false);
    m_window->AddElement(m_icon);
    m_field = UIFrameWork::Instance().CreateUIWindow<UITextEdit>(m_window, true);
    // The edit line gets its texture only when the control was created.
    if (m_field->CreateControl(UIWindow::AnchorLeft | UIWindow::AnchorBottom, 0, 0, {0, 0, 191, 16}, 256, 16))
        m_field->SetTexture(ResourceController::FindOrRegisterTexture("txtr_gui_chat_editline"));
    m_field->SetId(UserInterface::ChatFieldId);
}

void IndicatorChat::OnChatMessage(const std::string& text, bool own) {
    // Lines arriving before Create, or while the framework has no windows, are dropped.
    if (!m_messages || UIFrameWork::Instance().empty())
        return;
    if (own) {
        m_icon->SetEnabled(false);
        m_perFrame = false;
        m_countdown = 0.0;
    } else if (!m_icon->IsEnabled()) {
        m_icon->SetEnabled(true);
        m_perFrame = true;
        m_countdown = IconSeconds;
    }
    m_messages->AppendLine(text);
}

void IndicatorChat::Update() {
    // Update assumes Create has run, since it reads m_icon without a check.
    if (!m_icon->IsEnabled())
        return;
    // Example: at 60 frames a second, IconSeconds of 10 lasts about 600 updates.
    m_countdown -= GlobalTimer::Instance().elapsedTime;
    if (m_countdown >= 0.0)
        return;
    m_icon->SetEnabled(false);
    m_countdown = 0.0;
    m_perFrame = false;
}
