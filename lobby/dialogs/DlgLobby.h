// Dialog 5: the room of a joined server: the header with the player count, the coin balance, the own
// wishes (games and what for), a page of the players online, the refresh/watch/play menu and the chat
// board. The controller feeds it from the online manager's callbacks; it keeps a copy of the page shown.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/GList.h"
#include "lobby/gui/GListScroll.h"
#include "lobby/gui/GSwitchPattern.h"
#include "lobby/gui/SelectMenu.h"
#include "lobby/gui/SignedEditControl.h"
#include "lobby/gui/SignedSwitchControl.h"
#include "online/net/Peer.h"

#include <cstdint>
#include <string>
#include <vector>

class ClientOnlineManager;

namespace lobby {

class DlgLobby : public Dialog {
public:
    static constexpr int kId = 5;
    static constexpr int kRowsPerPage = 24;
    static constexpr int kChatLines = 48;
    static constexpr size_t kChatLineLength = 40;
    enum Command {
        Back = 45,
        Send = 46,
        Refresh = 47,
        Watch = 48,
        Play = 49,
        Cashier = 50,
        MessageField = 57,
        PlayerList = 59,
        ChatBoard = 60,
        Preference = 62,
        SendTo = 63
    };
    // The six wish switches: the games bits 1, 2, 4, then the play-for bits 1, 2, 4.
    enum Wish { Pool, Snooker, NineBall, Train, Rating, Coins, WishCount };

    DlgLobby();

    void OnShow() override;
    void OnCommand(FrameItem* item) override;
    void OnListSelect(FrameItem* list) override;
    void OnItemChanged(FrameItem* item) override;
    bool OnKey(int key, bool isCharacter) override;
    void OnListPrevPage(FrameItem* list) override;
    void OnListNextPage(FrameItem* list) override;
    void OnListHeader(FrameItem* list, int column) override;

    void FillPlayers(const std::string& serverName, uint32_t online, uint32_t pageStart, uint32_t after,
                     const std::vector<Peer>& page, bool redraw);
    // Rewrites the row of that player (by GUID) from the online manager's page.
    void UpdatePlayer(const Peer& player);
    void QueryPage();
    void QueryPrevPage();
    void QueryNextPage();
    void AddChatLine(const std::string& sender, const std::string& text);
    void ClearChat();
    void RefreshCoins();
    void ApplyPreferences(const ClientState& allowed);
    ClientState GetPreferences() const;
    const Peer* GetSelectedPlayer() const;
    const Peer* FindPlayer(const CGuid& player) const;
    CGuid GetSelectedGuid() const;
    std::string GetMessage() const { return m_message.GetValue(); }
    void ClearMessage(bool redraw);
    void FocusMessage();
    void UpdateButtons(bool redraw);

    // The text cut into chat board lines: at the last blank within the line length, else hard.
    static std::vector<std::string> WrapChatText(const std::string& text);
    static const char* StateText(uint8_t state);

    // Tests give the dialog their own online manager; otherwise it uses the program's.
    void SetOnlineManager(ClientOnlineManager* online) { m_online = online; }

    const std::vector<Peer>& GetPage() const { return m_page; }
    uint32_t GetPageStart() const { return m_pageStart; }
    std::string GetHeader() const { return m_header.GetText(); }
    GList& GetPlayerList() { return m_players; }
    GListScroll& GetChatBoard() { return m_chat; }
    SignedSwitchControl& GetWish(Wish wish) { return m_wishes[wish]; }
    SignedSwitchControl& GetSendTo() { return m_sendTo; }
    GSwitchPattern& GetCoinCounter() { return m_coins; }
    EditStringFrame* GetMessageField() { return m_message.GetField(); }

private:
    ClientOnlineManager* Online() const;
    // Own GUID, or the null GUID without an online manager.
    CGuid OwnGuid() const;
    void WriteRow(int row);
    std::string JoinMarks(const CGuid& player) const;
    void RefreshSendTo();
    void Query(const CGuid& anchor, int32_t offset, uint32_t firstIndex);
    bool IsShown() const;

    FrameItem m_header;
    FrameItem m_coinsLabel;
    GSwitchPattern m_coins;
    SelectMenu m_cashier;
    FrameItem m_preferencesTitle;
    FrameItem m_gamesLabel;
    FrameItem m_playForLabel;
    SignedSwitchControl m_wishes[WishCount];
    GList m_players;
    SelectMenu m_menu;
    FrameItem m_chatTitle;
    GListScroll m_chat;
    SignedEditControl m_message;
    SignedSwitchControl m_sendTo;
    SelectMenu m_send;
    std::vector<Peer> m_page;
    uint32_t m_pageStart = 0;
    ClientOnlineManager* m_online = nullptr;
};

}  // namespace lobby
