// Dialog 6, the invitation card: the game, what it is played for, who breaks, the shot time, the
// spectators and the room of a proposed game, with a message. Opened by the own player for a selected
// player, or filled from a received invitation, which it can start unchanged, counter or decline.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"
#include "lobby/gui/SignedEditControl.h"
#include "lobby/gui/SignedSwitchControl.h"
#include "online/net/GameSettings.h"
#include "online/net/Peer.h"

#include <array>
#include <string>

class ClientOnlineManager;

namespace lobby {

class DlgInvite : public Dialog {
public:
    static constexpr int kId = 6;
    enum Command {
        Send = 51,
        Decline = 52,
        PlayTo = 64,
        GameCost = 65,
        FirstShot = 66,
        TimeLimit = 67,
        Spectators = 68,
        Room = 69,
        MessageField = 58
    };
    static constexpr int kSettingCount = 6;
    static constexpr uint32_t kBeepHz = 700;
    static constexpr uint32_t kBeepMs = 400;

    DlgInvite();

    void OnCommand(FrameItem* item) override;
    void OnShow() override;

    // Fills the card for sending; false (and a beep) when the two share no game or no way to play.
    bool OpenCard(const Peer& own, const Peer& opponent, const GameSettings& settings);
    // Fills the card with a received invitation; counterOffer when it answers a card of ours.
    bool ShowInvitation(const Peer& own, const Peer& sender, const GameSettings& settings, bool counterOffer);
    void ReadSettings(GameSettings& settings) const;
    void ShowRatings(const CGuid& player, uint8_t gameType, int16_t a, int16_t b);
    void EnableCard(bool enabled, bool repaint);

    // Tests give the card their own online manager; otherwise it uses the program's.
    void SetOnlineManager(ClientOnlineManager* online) { m_online = online; }

    bool IsReceived() const { return m_received; }
    // The other player of the card.
    const CGuid& GetOpponent() const { return m_opponent; }
    SignedSwitchControl& GetSetting(int index) { return m_settings[static_cast<size_t>(index)]; }
    const FrameItem& GetChangeRow(int index) const { return m_changeRows[static_cast<size_t>(index)]; }
    const FrameItem& GetTitle() const { return m_title; }
    const FrameItem& GetReceivedLine() const { return m_receivedLine; }
    SignedEditControl& GetMessage() { return m_message; }
    std::string GetButtonText(int id);

private:
    enum Setting { PlayToSetting, CostSetting, FirstShotSetting, TimeSetting, SpectatorsSetting, RoomSetting };

    ClientOnlineManager* Online() const;
    SignedSwitchControl& Switch(Setting setting) { return m_settings[setting]; }
    const SignedSwitchControl& Switch(Setting setting) const { return m_settings[setting]; }
    std::string SettingText(int index) const;
    void SaveSettingTexts();
    void FillGames(uint8_t common, uint8_t type);
    void FillCost(uint8_t commonPlayFor, const GameSettings& settings, int ownCoins);
    void FillTimeLimit(uint16_t shotTime);
    void SetButtonText(int id, const std::string& text, bool repaint);
    void MarkChanges();
    bool IsRatingLabelShown() const;

    FrameItem m_title;
    SelectMenu m_buttons;
    GroupControl m_settingsGroup;
    std::array<SignedSwitchControl, kSettingCount> m_settings;
    SignedEditControl m_message;
    FrameItem m_receivedLine;
    GroupControl m_changeGroup;
    std::array<FrameItem, kSettingCount> m_changeRows;
    std::array<std::string, kSettingCount> m_saved;
    CGuid m_own;
    CGuid m_opponent;
    bool m_received = false;
    std::string m_ratingLabel = "Rating";
    ClientOnlineManager* m_online = nullptr;
};

}  // namespace lobby
