/*
 * Builds the lobby screen: a paged player list, the coin balance, six yes/no wishes for games and
 * ways to play, a chat board, and a message line with its recipient. Pages are requested through
 * the online manager with an anchor player and an offset. FillPlayers writes the answer into
 * m_page, the rows, the pager and the header, keeping the previously selected player selected. The
 * selected row decides the send-to choice and which of send, watch and play are enabled. Switching
 * any wish sends the wishes as preference bits and requests the page again.
 */
#include "lobby/dialogs/DlgLobby.h"

#include "lobby/dialogs/CoinsOperator.h"
#include "lobby/gui/GuiManager.h"
#include "online/net/ClientOnlineManager.h"

#include <algorithm>
#include <cstdio>

namespace lobby {

namespace {

constexpr uint32_t kLeftTop = 0x22;
constexpr uint32_t kCentreTop = 0x21;
constexpr int kLeft = 44;
constexpr int kRight = 528;
constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 28;
constexpr int kCoinCells = 9;
constexpr int kFirstDigitImage = 32;
constexpr int kMessageLength = 100;
constexpr int kMessageVisible = 25;
// Indices into StateText's table: 0 is "ready", 3 is "Inviting You" and 5 is "playing".
constexpr uint8_t kStatePlaying = 5;
constexpr uint8_t kStateReady = 0;
constexpr uint8_t kStateInvitingYou = 3;
constexpr const char* kYes = "yes";
constexpr const char* kNo = "no";

struct WishLook {
    const char* label;
    bool games;
    uint8_t bit;
};
// The first three entries set game bits and the last three set play-for bits; each entry's index
// is also its position in m_wishes.
constexpr WishLook kWishes[DlgLobby::WishCount] = {
    {"pool:", true, 1},   {"snooker:", true, 2}, {"9ball:", true, 4},
    {"train:", false, 1}, {"rating:", false, 2}, {"coins:", false, 4},
};

void PlaceLeftTop(FrameItem& item, int x, int y) {
    item.SetAlignment(kLeftTop);
    item.SetOffset(x, y, false);
}

void SetUpLabel(FrameItem& label, const std::string& text, int width, int colourSet) {
    label.SetText(text);
    label.SetSize(0, width, 28);
    label.SetStyle(Style::Text | Style::TextMiddle, false);
    label.fontSet = 4;
    label.fontSize = 0;
    label.colourSet = colourSet;
}

// "*" for a set bit, a blank for a clear one: the row text of a mark column.
std::string Marks(uint8_t bits) {
    std::string marks;
    // Bits 1, 2 and 4 in that order, so 5 gives "* *".
    for (uint8_t bit : {1, 2, 4})
        marks += (bits & bit) ? '*' : ' ';
    return marks;
}

// Label and choice share the row's middle line.
void CentreOnRow(SignedSwitchControl& control) {
    control.GetLabel()->SetStyle(Style::TextMiddle, true);
    control.GetSwitch()->SetStyle(Style::TextMiddle, true);
}

bool IsBot(const CGuid& player) { return GetBotLevel(player.GetGuid()) != 0; }

// Replaces all choices with the given ones and selects the given index.
void ResetSwitch(SignedSwitchControl& control, std::initializer_list<const char*> choices, int shown) {
    control.ClearChoices();
    for (const char* choice : choices)
        control.AddChoice(choice);
    control.Select(shown);
}

}  // namespace

DlgLobby::DlgLobby()
    : m_cashier(0x01, 80, 29),
      m_wishes{SignedSwitchControl(true), SignedSwitchControl(true), SignedSwitchControl(true),
               SignedSwitchControl(true), SignedSwitchControl(true), SignedSwitchControl(true)},
      m_players(kRowsPerPage, kRowHeight, kHeaderHeight, true, true, true),
      m_menu(0x11, 100, 30),
      m_chat(12, kRowHeight, true, kChatLines),
      m_message(true, kMessageLength),
      m_sendTo(true),
      m_send(0x11, 100, 30) {
    image = 22;
    SetDefaultItem(Send);

    m_header.SetSize(0, 500, 30);
    m_header.SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle, false);
    m_header.fontSet = 4;
    m_header.fontSize = 0;
    m_header.colourSet = 13;
    m_header.SetAlignment(kCentreTop);
    m_header.SetOffset(0, 52, false);

    SetUpLabel(m_coinsLabel, "Coins amount:", 130, 11);
    PlaceLeftTop(m_coinsLabel, kRight, 110);
    std::vector<int> coinImages;
    // One image id per pattern image, counting up from kFirstDigitImage, for the nine-cell number
    // display.
    for (int id = kFirstDigitImage; id < kFirstDigitImage + static_cast<int>(GSwitchPattern::kImageCount); ++id)
        coinImages.push_back(id);
    m_coins.SetImages(coinImages, kCoinCells, true);
    m_coins.SetNumber(0);
    PlaceLeftTop(m_coins, kRight + 140, 114);
    m_cashier.AddItem("cashier", Cashier, true);
    PlaceLeftTop(m_cashier, kRight + 330, 110);

    SetUpLabel(m_preferencesTitle, "[PREFERENCES]", 440, 13);
    m_preferencesTitle.SetStyle(Style::TextCentre, true);
    PlaceLeftTop(m_preferencesTitle, kRight, 150);
    SetUpLabel(m_gamesLabel, "Select games to play", 215, 13);
    PlaceLeftTop(m_gamesLabel, kRight, 180);
    SetUpLabel(m_playForLabel, "You are playing for", 215, 13);
    PlaceLeftTop(m_playForLabel, kRight + 235, 180);
    for (int wish = 0; wish < WishCount; ++wish) {
        SignedSwitchControl& control = m_wishes[wish];
        control.SetLabel(kWishes[wish].label);
        control.SetSizes(120, 30, 70, 30);
        control.SetId(Preference);
        CentreOnRow(control);
        // Every wish starts as yes/no with yes selected, until ApplyPreferences or RefreshCoins
        // narrows it.
        ResetSwitch(control, {kYes, kNo}, 0);
        // Game wishes go in the left column and play-for wishes 235 pixels to the right. wish % 3
        // picks the row, so wish 4, rating, sits at y 242.
        PlaceLeftTop(control, kRight + (kWishes[wish].games ? 0 : 235), 210 + 32 * (wish % 3));
    }

    m_players.SetId(PlayerList);
    // "benefits" needs ten pixels more than the name column can spare.
    m_players.AddTextColumn(110, "name", true, false, true);
    m_players.AddNumberColumn(70, "rating", true, 5, 42, 0);
    m_players.AddSignColumn(60, "games", true, {27, 28, 29}, 0);
    m_players.AddSignColumn(70, "benefits", true, {30, 26, 31}, 0);
    m_players.AddTextColumn(70, "state", true, true, true);
    m_players.AddTextColumn(40, "join", false, true, true);
    PlaceLeftTop(m_players, kLeft, 110);

    m_menu.AddItem("back", Back, true);
    m_menu.AddItem("refresh", Refresh, true);
    m_menu.AddItem("watch", Watch, false);
    m_menu.AddItem("play", Play, false);
    m_menu.SetSpacing(8, 0);
    PlaceLeftTop(m_menu, kLeft, 680);

    SetUpLabel(m_chatTitle, "[CHAT BOARD]", 440, 13);
    m_chatTitle.SetStyle(Style::TextCentre, true);
    PlaceLeftTop(m_chatTitle, kRight, 318);
    m_chat.SetId(ChatBoard);
    m_chat.AddTextColumn(90, "name", false, true, true);
    // Wide enough for a wrapped line of 40 characters in the board's font.
    m_chat.AddTextColumn(300, "message", false, true, true);
    PlaceLeftTop(m_chat, kRight + 20, 348);

    m_message.SetLabel("message:");
    m_message.SetSizes(110, 32, 330, 32);
    m_message.GetField()->SetId(MessageField);
    m_message.GetField()->SetVisibleLength(kMessageVisible);
    PlaceLeftTop(m_message, kRight, 606);
    m_sendTo.SetLabel("send to:");
    m_sendTo.SetSizes(110, 32, 220, 32);
    m_sendTo.SetId(SendTo);
    CentreOnRow(m_sendTo);
    PlaceLeftTop(m_sendTo, kRight, 646);
    m_send.AddItem("send", Send, false);
    PlaceLeftTop(m_send, kRight + 340, 646);

    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_header, &m_coinsLabel, &m_coins, &m_cashier,
                                                             &m_preferencesTitle, &m_gamesLabel, &m_playForLabel})
        AddChild(item, false);
    for (SignedSwitchControl& control : m_wishes)
        AddChild(&control, false);
    for (FrameItem* item :
         std::initializer_list<FrameItem*>{&m_players, &m_menu, &m_chatTitle, &m_chat, &m_message, &m_sendTo, &m_send})
        AddChild(item, false);
}

ClientOnlineManager* DlgLobby::Online() const { return m_online ? m_online : GetClientOnlineManager(); }

CGuid DlgLobby::OwnGuid() const {
    const ClientOnlineManager* online = Online();
    return online ? online->GetOwnPlayer().Guid : CGuid();
}

bool DlgLobby::IsShown() const { return GuiManager::Instance().GetCurrentDialog() == this; }

void DlgLobby::OnShow() {
    // Every show starts with an empty, focused message and a disabled send button. The recipient
    // comes from the current selection and the balance is refreshed.
    RefreshSendTo();
    m_message.SetValue("");
    GuiManager::Instance().SetFocus(m_message.GetField());
    SetItemDisabled(Send, true, false);
    RefreshCoins();
    m_players.ClampSelection(false);
}

void DlgLobby::OnCommand(FrameItem* item) {
    switch (item ? item->GetId() : 0) {
        case Refresh:
            // Refresh stays disabled until the page answer arrives; FillPlayers then calls
            // UpdateButtons, which enables it again.
            SetItemDisabled(Refresh, true, true);
            QueryPage();
            return;
        case Preference: {
            // The wishes go out as two bytes, games first and then play-for, and the page is
            // requested again.
            const ClientState wishes = GetPreferences();
            const uint8_t preferences[2] = {wishes.Games, wishes.PlayFor};
            if (ClientOnlineManager* online = Online())
                online->SetPreferences(preferences);
            QueryPage();
            return;
        }
        case SendTo:
            UpdateButtons(true);
            return;
        default:
            Dialog::OnCommand(item);
    }
}

void DlgLobby::OnListSelect(FrameItem* list) {
    // The recipient choice follows the selected row and is redrawn before the buttons are updated.
    RefreshSendTo();
    GuiManager::Instance().InvalidateItem(&m_sendTo);
    UpdateButtons(true);
    Dialog::OnListSelect(list);
}

void DlgLobby::OnItemChanged(FrameItem* item) {
    if (item && item->GetId() == MessageField)
        UpdateButtons(true);
}

// Typing anywhere in the lobby writes into the message.
bool DlgLobby::OnKey(int key, bool isCharacter) {
    // Keys the dialog itself handles are not redirected. Any other character moves focus to the
    // message field, and the key is still reported as unhandled here.
    if (Dialog::OnKey(key, isCharacter))
        return true;
    if (isCharacter && GuiManager::Instance().GetFocusedItem() != m_message.GetField())
        GuiManager::Instance().SetFocus(m_message.GetField());
    return false;
}

void DlgLobby::OnListPrevPage(FrameItem* list) {
    if (list == &m_players)
        QueryPrevPage();
}

void DlgLobby::OnListNextPage(FrameItem* list) {
    if (list == &m_players)
        QueryNextPage();
}

void DlgLobby::OnListHeader(FrameItem* list, int) {
    if (list == &m_players)
        QueryPage();
}

void DlgLobby::Query(const CGuid& anchor, int32_t offset, uint32_t firstIndex) {
    ClientOnlineManager* online = Online();
    if (!online)
        return;
    // A negative header column becomes 0 before it is sent as the column byte.
    const int column = std::max(m_players.GetHeaderColumn(), 0);
    online->QueryPlayers(anchor, offset, firstIndex, kRowsPerPage, static_cast<uint8_t>(column));
}

void DlgLobby::QueryPage() {
    // Anchors on the selected player, using minus its row as the offset, so the request starts
    // where the current page does: selected row 4 gives offset -4. With no selection row 0 is
    // used, and with an empty page the request starts from the beginning.
    const int row = std::max(m_players.GetSelectedRow(), 0);
    if (row < static_cast<int>(m_page.size()))
        Query(m_page[static_cast<size_t>(row)].Guid, -row, m_pageStart);
    else
        Query(CGuid(), 0, 0);
}

void DlgLobby::QueryPrevPage() {
    // Previous and next both anchor on the first row and move by a whole page, backwards or
    // forwards.
    if (m_page.empty())
        Query(CGuid(), 0, 0);
    else
        Query(m_page.front().Guid, -kRowsPerPage, m_pageStart);
}

void DlgLobby::QueryNextPage() {
    if (m_page.empty())
        Query(CGuid(), 0, 0);
    else
        Query(m_page.front().Guid, kRowsPerPage, m_pageStart);
}

void DlgLobby::FillPlayers(const std::string& serverName, uint32_t online, uint32_t pageStart, uint32_t after,
                           const std::vector<Peer>& page, bool redraw) {
    // The selected guid is read before the rows are cleared, so the same player is selected again
    // if it is on the new page.
    const CGuid selected = GetSelectedGuid();
    m_players.ClearRows(false);
    m_page = page;
    m_pageStart = pageStart;
    // Only as many rows as the list shows are written; any further entries stay in m_page without
    // a row.
    const int rows = std::min(static_cast<int>(m_page.size()), m_players.GetRowsPerPage());
    for (int row = 0; row < rows; ++row) {
        WriteRow(row);
        if (!selected.IsNull() && m_page[static_cast<size_t>(row)].Guid == selected.GetGuid())
            m_players.SelectRow(row, false);
    }
    // The total is the start plus this page plus the count after it, summed in 64 bits: start 27,
    // 27 rows and 100 after give 154.
    m_players.SetPagerText(GList::PageText(pageStart, uint64_t{pageStart} + m_page.size() + after, kRowsPerPage),
                           false);

    char header[300];
    // The online count is left out of the header when it is zero.
    if (online != 0)
        std::snprintf(header, sizeof header, "[Connected to: %s  Online players now: %u]", serverName.c_str(), online);
    else
        std::snprintf(header, sizeof header, "[Connected to: %s]", serverName.c_str());
    if (m_header.GetText() != header) {
        m_header.SetText(header);
        if (redraw)
            GuiManager::Instance().InvalidateItem(&m_header);
    }
    // Previous is disabled on the first page; next is disabled when nothing follows.
    m_players.SetPrevPageDisabled(pageStart == 0, false);
    m_players.SetNextPageDisabled(after == 0, false);
    if (redraw)
        m_players.Repaint();
    RefreshSendTo();
    UpdateButtons(redraw);
}

void DlgLobby::WriteRow(int row) {
    const Peer& player = m_page[static_cast<size_t>(row)];
    m_players.SetRow(row,
                     {player.Name, std::to_string(static_cast<int16_t>(player.State.Rating)), Marks(player.State.Games),
                      Marks(player.State.PlayFor), StateText(player.State.State), JoinMarks(player.Guid)});
}

const char* DlgLobby::StateText(uint8_t state) {
    static constexpr const char* kTexts[] = {"ready",   "busy",     "busy", "Inviting You", "Negotiating",
                                             "playing", "watching", "away", "----"};
    // Any state beyond the table shows as "ready".
    return state < std::size(kTexts) ? kTexts[state] : "ready";
}

std::string DlgLobby::JoinMarks(const CGuid& player) const {
    const ClientOnlineManager* online = Online();
    // No marks unless the player is connected; otherwise three marks when IsWatching holds, two
    // when IsSpectator holds, one when neither does.
    if (!online || !online->IsPeerConnected(player))
        return "";
    if (online->IsWatching(player))
        return "+ + +";
    return online->IsSpectator(player) ? "+ +" : "+";
}

void DlgLobby::UpdatePlayer(const Peer& player) {
    // Only a player on the current page is updated. Its entry is replaced with the manager's
    // record when the manager knows the player, and kept as it was otherwise.
    const auto found = std::find_if(m_page.begin(), m_page.end(),
                                    [&](const Peer& entry) { return entry.Guid == player.Guid.GetGuid(); });
    if (found == m_page.end())
        return;
    if (const ClientOnlineManager* online = Online())
        if (const Peer* known = online->FindPlayer(player.Guid))
            *found = *known;
    const int row = static_cast<int>(found - m_page.begin());
    // Entries beyond the visible rows have no list row to rewrite.
    if (row < m_players.GetRowsPerPage()) {
        WriteRow(row);
        if (IsShown())
            m_players.RepaintRow(row);
    }
    if (m_players.GetSelectedRow() == row)
        UpdateButtons(true);
}

void DlgLobby::UpdateButtons(bool redraw) {
    const Peer* player = GetSelectedPlayer();
    const CGuid own = OwnGuid();
    // Send needs another player who is not a bot and a non-empty message. Watch needs such a
    // player who is playing, and play needs another player who is ready or inviting you, which may
    // be a bot. Refresh is always enabled here.
    const bool other = player && player->Guid != own.GetGuid();
    const bool bot = player && IsBot(player->Guid);
    const uint8_t state = player ? player->State.State : 0;
    SetItemDisabled(Send, !(other && !bot && !m_message.IsEmpty()), redraw);
    const bool watch = other && !bot && state == kStatePlaying;
    const bool play = other && (state == kStateReady || state == kStateInvitingYou);
    for (const auto& [id, enabled] : {std::pair{Watch, watch}, std::pair{Play, play}, std::pair{Refresh, true}}) {
        FrameItem* button = FindItem(id);
        if (!button)
            continue;
        button->SetDisabled(!enabled);
        if (redraw)
            GuiManager::Instance().InvalidateItem(button);
    }
}

void DlgLobby::RefreshSendTo() {
    // The only possible choice is the selected player's name; there is no choice for yourself, a
    // bot or no selection.
    m_sendTo.ClearChoices();
    const Peer* player = GetSelectedPlayer();
    if (player && player->Guid != OwnGuid().GetGuid() && !IsBot(player->Guid))
        m_sendTo.AddChoice(player->Name);
    m_sendTo.Select(0);
}

std::vector<std::string> DlgLobby::WrapChatText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each line is cut at the last blank at or before start + kChatLineLength, and that blank is
    // dropped. A word longer than a line is cut hard at kChatLineLength characters.
    while (text.size() - start > kChatLineLength) {
        const size_t blank = text.rfind(' ', start + kChatLineLength);
        if (blank != std::string::npos && blank > start) {
            lines.push_back(text.substr(start, blank - start));
            start = blank + 1;
        } else {
            lines.push_back(text.substr(start, kChatLineLength));
            start += kChatLineLength;
        }
    }
    // The remainder becomes the last line, and an empty text still gives one empty line.
    if (start < text.size() || lines.empty())
        lines.push_back(text.substr(start));
    return lines;
}

void DlgLobby::AddChatLine(const std::string& sender, const std::string& text) {
    if (text.empty())
        return;
    const bool repaint = IsShown();
    bool first = true;
    for (const std::string& line : WrapChatText(text)) {
        // The sender name, followed by a colon, appears only on the first wrapped line;
        // continuation lines have an empty name cell.
        m_chat.AddLine(first ? sender + ":" : std::string(), line, repaint);
        first = false;
    }
}

void DlgLobby::ClearChat() { m_chat.ClearLines(false); }

void DlgLobby::RefreshCoins() {
    const ClientOnlineManager* online = Online();
    const int balance = online ? online->GetOwnPlayer().State.Coins : 0;
    m_coins.SetNumber(static_cast<uint64_t>(balance));
    SignedSwitchControl& coins = m_wishes[Coins];
    // Below the smallest stake the coins wish is locked to a single "no". The ChoiceCount check
    // skips the reset when the wish already has only one choice.
    if (!CoinsOperator::Instance().CanAfford(balance) && coins.ChoiceCount() > 1)
        ResetSwitch(coins, {kNo}, 0);
    if (IsShown()) {
        GuiManager::Instance().InvalidateItem(&m_coins);
        coins.RepaintSwitch(false);
    }
}

void DlgLobby::ApplyPreferences(const ClientState& allowed) {
    const ClientOnlineManager* online = Online();
    const bool affordable = CoinsOperator::Instance().CanAfford(online ? online->GetOwnPlayer().State.Coins : 0);
    for (int wish = 0; wish < WishCount; ++wish) {
        const uint8_t bits = kWishes[wish].games ? allowed.Games : allowed.PlayFor;
        // A wish is offered as no/yes, with yes selected, only when its bit is allowed; the coins
        // wish also needs an affordable stake. Otherwise the wish is locked to "no".
        const bool offered = (bits & kWishes[wish].bit) != 0 && (wish != Coins || affordable);
        if (offered)
            ResetSwitch(m_wishes[wish], {kNo, kYes}, 1);
        else
            ResetSwitch(m_wishes[wish], {kNo}, 0);
    }
    // The whole dialog is invalidated, since any of the six switches may have changed.
    if (IsShown())
        GuiManager::Instance().InvalidateItem(this);
}

ClientState DlgLobby::GetPreferences() const {
    ClientState wishes;
    for (int wish = 0; wish < WishCount; ++wish) {
        // Each wish set to "yes" ORs its bit into its group: yes on pool and 9ball sets bits 1 and
        // 4 in Games.
        if (m_wishes[wish].GetText() != kYes)
            continue;
        uint8_t& bits = kWishes[wish].games ? wishes.Games : wishes.PlayFor;
        bits = static_cast<uint8_t>(bits | kWishes[wish].bit);
    }
    return wishes;
}

const Peer* DlgLobby::GetSelectedPlayer() const {
    const int row = m_players.GetSelectedRow();
    // Null when nothing is selected or the selected row lies past the end of the page.
    return row >= 0 && row < static_cast<int>(m_page.size()) ? &m_page[static_cast<size_t>(row)] : nullptr;
}

const Peer* DlgLobby::FindPlayer(const CGuid& player) const {
    const auto found =
        std::find_if(m_page.begin(), m_page.end(), [&](const Peer& entry) { return entry.Guid == player.GetGuid(); });
    return found == m_page.end() ? nullptr : &*found;
}

CGuid DlgLobby::GetSelectedGuid() const {
    const Peer* player = GetSelectedPlayer();
    return player ? player->Guid : CGuid();
}

void DlgLobby::ClearMessage(bool redraw) {
    m_message.SetValue("");
    // Emptying the message also disables send, since UpdateButtons only enables it when there is
    // text.
    SetItemDisabled(Send, true, redraw);
    if (redraw)
        GuiManager::Instance().InvalidateItem(m_message.GetField());
}

void DlgLobby::FocusMessage() {
    GuiManager& gui = GuiManager::Instance();
    // An already focused field is only redrawn; otherwise focus moves to it.
    if (gui.GetFocusedItem() == m_message.GetField())
        gui.InvalidateItem(m_message.GetField());
    else
        gui.SetFocus(m_message.GetField());
}

}  // namespace lobby
