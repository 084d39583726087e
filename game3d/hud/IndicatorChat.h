// The chat box at the bottom-left corner: the last six lines, the input line, and an attention icon
// that shows for a while when a line from the opponent arrives.
#pragma once

#include "engine3d/ui/UITextEdit.h"
#include "game3d/hud/UserInterface.h"

#include <string>

class IndicatorChat : public UserInterface::IndicatorPane {
public:
    static constexpr double IconSeconds = 10.0;

    void Create() override;
    void Update() override;
    // own: the line was typed here (shown with the "me: " prefix); it hides the attention icon.
    void OnChatMessage(const std::string& text, bool own);

    UICellObject* GetMessages() const { return m_messages; }
    UICellObject* GetAttentionIcon() const { return m_icon; }
    UITextEdit* GetField() const { return m_field; }
    double GetIconCountdown() const { return m_countdown; }

private:
    UICellObject* m_messages = nullptr;
    UITextEdit* m_field = nullptr;
    UICellObject* m_icon = nullptr;
    double m_countdown = 0.0;
};
