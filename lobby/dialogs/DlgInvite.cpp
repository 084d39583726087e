/*
 * Builds and runs the invitation card: six switch settings in one column, a column of change rows
 * beside them, a message field and two buttons. OpenCard fills the switches from a GameSettings,
 * the two players' shared games and their shared ways to play. ShowInvitation widens both players
 * with the received game, calls OpenCard, and records the shown texts in m_saved. MarkChanges uses
 * m_saved to star each setting the user alters and to relabel the send button. ReadSettings turns
 * the switches back into a GameSettings, and ShowRatings renames the rating choice with the
 * players' ratings.
 */
#include "lobby/dialogs/DlgInvite.h"

#include "lobby/dialogs/CoinsOperator.h"
#include "lobby/gui/GuiHost.h"
#include "lobby/gui/GuiManager.h"
#include "online/net/ClientOnlineManager.h"
#include "platform/win/Win.h"

#include <algorithm>
#include <cstdio>

namespace lobby {

namespace {

constexpr uint32_t kLeftTop = 0x22;
constexpr uint32_t kGroupColumn = 0x222;
constexpr const char* kTraining = "Training";
constexpr const char* kRating = "Rating";
constexpr const char* kCannotAfford = "Your coins do not reach the smallest stake.";

struct GameChoice {
    uint8_t type;
    const char* text;
};
// Straight pool is offered only where both sides have it, as a received invitation's game is.
constexpr GameChoice kGames[] = {{1, "8-Ball"}, {2, "snooker"}, {4, "9-ball"}, {8, "straight pool"}};

struct TimeChoice {
    uint16_t seconds;
    const char* text;
};
// Entries 0 to 2 are the ones the card always offers; entries 3 and 4 only appear when an
// invitation's shot time equals them.
constexpr TimeChoice kTimes[] = {{60, "1 min"}, {120, "2 min"}, {180, "3 min"}, {300, "5 min"}, {600, "10 min"}};
// The card's own offer; the longer limits are shown when an invitation carries them.
constexpr size_t kOfferedTimes = 3;

struct SettingLook {
    int id;
    const char* label;
};
// Ordered like the Setting enum, so entry i labels m_settings[i] and gives it the command id that
// OnCommand later receives.
constexpr SettingLook kSettingLooks[DlgInvite::kSettingCount] = {
    {DlgInvite::PlayTo, "play to:"},
    {DlgInvite::GameCost, "game cost:"},
    {DlgInvite::FirstShot, "first shot:"},
    {DlgInvite::TimeLimit, "time limit for shot:"},
    {DlgInvite::Spectators, "allow spectators:"},
    {DlgInvite::Room, "room:"},
};

// A left-aligned line of text, vertically centred.
void SetUpTextLine(FrameItem& item, int width, int height, int fontSet, int fontSize, int colourSet) {
    item.SetStyle(Style::Text | Style::TextMiddle, false);
    item.SetAlignment(kLeftTop);
    item.SetSize(0, width, height);
    item.fontSet = fontSet;
    item.fontSize = fontSize;
    item.colourSet = colourSet;
}

void SetUpGroup(GroupControl& group, int x, int y) {
    group.SetAlignment(kGroupColumn);
    group.SetOffset(x, y, false);
    group.SetSize(0x84, 0, 0);
    group.SetSpacing(0, 10);
}

}  // namespace

DlgInvite::DlgInvite()
    : m_buttons(0x21, 200, 45),
      // The large face: the longest label, "time limit for shot:", fits its 270 pixels.
      m_settings{SignedSwitchControl(true), SignedSwitchControl(true), SignedSwitchControl(true),
                 SignedSwitchControl(true), SignedSwitchControl(true), SignedSwitchControl(true)},
      m_message(true, 55) {
    image = 23;
    SetDefaultItem(Send);

    m_title.SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle, false);
    m_title.SetAlignment(0x21);
    // Wide enough for a long player name.
    m_title.SetSize(0, 700, 30);
    m_title.fontSet = 4;
    m_title.fontSize = 1;
    m_title.colourSet = 10;
    m_title.SetOffset(5, 95, false);

    m_buttons.SetAlignment(0x41);
    m_buttons.SetOffset(0, -100, false);
    m_buttons.AddItem("decline", Decline, true);
    m_buttons.AddItem("send", Send, true);

    SetUpGroup(m_settingsGroup, 125, 145);
    // Every switch carries its setting's command id, so a change reaches OnCommand as PlayTo,
    // GameCost and so on.
    for (int index = 0; index < kSettingCount; ++index) {
        SignedSwitchControl& control = m_settings[static_cast<size_t>(index)];
        control.SetLabel(kSettingLooks[index].label);
        control.SetSizes(270, 45, 250, 45);
        control.SetId(kSettingLooks[index].id);
        control.SetAlignment(kLeftTop);
        // The choice in a larger face than the label, both centred on the row.
        control.GetSwitch()->fontSize = 2;
        control.GetSwitch()->SetStyle(Style::TextMiddle, true);
        control.GetLabel()->SetStyle(Style::TextMiddle, true);
        m_settingsGroup.AddChild(&control, true);
    }
    // The time switch starts with the three offered limits and "3 min" selected. The game, cost
    // and first-shot switches stay empty until OpenCard fills them.
    FillTimeLimit(0);
    for (const char* choice : {"yes", "no"})
        Switch(SpectatorsSetting).AddChoice(choice);
    for (const char* choice : {"queen", "wood", "castle"})
        Switch(RoomSetting).AddChoice(choice);

    m_message.SetLabel("message:");
    // The label fits "message:" in the card's large face.
    m_message.SetSizes(120, 27, 430, 27);
    m_message.GetField()->SetId(MessageField);
    m_message.SetAlignment(kLeftTop);
    m_message.SetOffset(180, 545, false);

    SetUpTextLine(m_receivedLine, 500, 20, 7, 0, 10);
    m_receivedLine.SetOffset(300, 572, false);

    SetUpGroup(m_changeGroup, 650, 145);
    // One disabled text row per setting, in its own column with the same spacing, so each "was:"
    // note lines up with its setting.
    for (FrameItem& row : m_changeRows) {
        SetUpTextLine(row, 230, 45, 4, 2, 11);
        row.SetDisabled(true);
        m_changeGroup.AddChild(&row, true);
    }

    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_title, &m_buttons, &m_settingsGroup, &m_message,
                                                             &m_receivedLine, &m_changeGroup})
        AddChild(item, false);
}

// An injected manager takes priority; otherwise the program's manager is used, which may be null,
// so each caller checks the result.
ClientOnlineManager* DlgInvite::Online() const { return m_online ? m_online : GetClientOnlineManager(); }

std::string DlgInvite::GetButtonText(int id) {
    const FrameItem* button = FindItem(id);
    return button ? button->GetText() : std::string();
}

void DlgInvite::SetButtonText(int id, const std::string& text, bool repaint) {
    FrameItem* button = FindItem(id);
    // A missing button, or one that already shows the text, is left alone, which avoids needless
    // invalidation.
    if (!button || button->GetText() == text)
        return;
    button->SetText(text);
    if (repaint)
        GuiManager::Instance().InvalidateItem(button);
}

// True only when a choice is selected, its text is the current rating label, and that label is
// among the choices. The label may carry numbers, such as "Rating (1500/1432)".
bool DlgInvite::IsRatingLabelShown() const {
    const SignedSwitchControl& cost = Switch(CostSetting);
    return cost.GetIndex() != -1 && cost.GetText() == m_ratingLabel && cost.IndexOf(m_ratingLabel) != -1;
}

std::string DlgInvite::SettingText(int index) const {
    // The shown rating label is reported as plain "Rating", so a ratings update alone never makes
    // the cost look changed in MarkChanges.
    if (index == CostSetting && IsRatingLabelShown())
        return kRating;
    return m_settings[static_cast<size_t>(index)].GetText();
}

void DlgInvite::SaveSettingTexts() {
    for (int index = 0; index < kSettingCount; ++index)
        m_saved[static_cast<size_t>(index)] = SettingText(index);
}

// Only games that both players share are offered. The given type is selected only if it is among
// them: common 5 offers "8-Ball" and "9-ball", and type 4 then selects "9-ball".
void DlgInvite::FillGames(uint8_t common, uint8_t type) {
    SignedSwitchControl& games = Switch(PlayToSetting);
    games.ClearChoices();
    for (const GameChoice& game : kGames)
        if (common & game.type)
            games.AddChoice(game.text);
    for (const GameChoice& game : kGames)
        if (game.type == type && (common & type))
            games.SelectText(game.text);
}

void DlgInvite::FillCost(uint8_t commonPlayFor, const GameSettings& settings, int ownCoins) {
    const CoinsOperator& coins = CoinsOperator::Instance();
    SignedSwitchControl& cost = Switch(CostSetting);
    // The rating label is reset to plain "Rating" before the choices are rebuilt, so the earlier
    // card's numbers are dropped.
    m_ratingLabel = kRating;
    cost.ClearChoices();
    if (commonPlayFor & 1)
        cost.AddChoice(kTraining);
    if (commonPlayFor & 2)
        cost.AddChoice(m_ratingLabel);
    // Coin choices are the stakes the own balance affords, from the smallest up; a balance below 5
    // adds none.
    if (commonPlayFor & 4)
        for (int index = 0; index < coins.CountAffordable(ownCoins); ++index)
            cost.AddChoice(coins.LabelOf(index));

    // Later selections override earlier ones: training first when points or coins is zero, then
    // rating when points are set and rating is shared, then coins.
    if (settings.Points == 0 || settings.Coins == 0)
        cost.SelectText(kTraining);
    if (settings.Points != 0 && (commonPlayFor & 2))
        cost.SelectText(m_ratingLabel);
    if (settings.Coins != 0 && (commonPlayFor & 4)) {
        // Picks the largest stake that is at most both the invitation's stake and the own balance.
        // With settings.Coins 20 and a balance of 17 the limit is 17, so "15 coins" is selected;
        // with a limit below 5 nothing is selected here.
        const int limit = std::min<int>(settings.Coins, ownCoins);
        int highest = -1;
        for (int index = 0; index < coins.Count(); ++index)
            if (coins.StakeOf(index) <= limit)
                highest = index;
        if (highest != -1)
            cost.SelectText(coins.LabelOf(highest));
    }
}

// The three offered limits, and the invitation's own when it is a longer one, so the card shows it.
void DlgInvite::FillTimeLimit(uint16_t shotTime) {
    SignedSwitchControl& time = Switch(TimeSetting);
    time.ClearChoices();
    // With shotTime 600 the choices are 1, 2, 3 and 10 min; with 300 they are 1, 2, 3 and 5 min.
    for (size_t index = 0; index < std::size(kTimes); ++index)
        if (index < kOfferedTimes || kTimes[index].seconds == shotTime)
            time.AddChoice(kTimes[index].text);
    // Any other value reads as the longest offered limit.
    time.SelectText("3 min");
    for (const TimeChoice& choice : kTimes)
        if (choice.seconds == shotTime)
            time.SelectText(choice.text);
}

bool DlgInvite::OpenCard(const Peer& own, const Peer& opponent, const GameSettings& settings) {
    // The guids are stored before the shared-bits check, so they change even when the card is not
    // opened.
    m_own = own.Guid;
    m_opponent = opponent.Guid;
    const uint8_t commonGames = own.State.Games & opponent.State.Games;
    const uint8_t commonPlayFor = own.State.PlayFor & opponent.State.PlayFor;
    // Both intersections must be non-zero; otherwise the player only hears a beep and the card
    // keeps its earlier content.
    if (commonGames == 0 || commonPlayFor == 0) {
        win::Beep(kBeepHz, kBeepMs);
        return false;
    }
    // Switches, message and send are enabled again, and every change row is emptied before the
    // card is refilled.
    EnableCard(true, false);
    for (FrameItem& row : m_changeRows)
        row.SetText("");
    m_title.SetText("[Invitation card for: " + opponent.Name + " ]");
    FillGames(commonGames, settings.Type);
    FillCost(commonPlayFor, settings, own.State.Coins);
    // Points belongs to player A and Points2 to player B, so the pair is swapped when the own
    // player is B. The own rating then comes first and the opponent's second.
    const bool ownIsA = settings.PlayerA == own.Guid.GetGuid();
    ShowRatings(opponent.Guid, settings.Type, static_cast<int16_t>(ownIsA ? settings.Points : settings.Points2),
                static_cast<int16_t>(ownIsA ? settings.Points2 : settings.Points));

    SignedSwitchControl& first = Switch(FirstShotSetting);
    first.ClearChoices();
    for (const std::string& choice : {std::string("random"), own.Name, opponent.Name})
        first.AddChoice(choice);
    // Choice 0 is random, 1 is the own player and 2 is the opponent, in the order just added;
    // ReadSettings uses the same mapping.
    first.Select(settings.FirstShot.IsNull() ? 0 : settings.FirstShot == own.Guid.GetGuid() ? 1 : 2);
    FillTimeLimit(settings.ShotTime);
    Switch(SpectatorsSetting).Select(settings.Private ? 1 : 0);
    // The room number wraps modulo 3 onto the three rooms, so 4 selects "wood".
    Switch(RoomSetting).Select(settings.Room % 3);

    m_message.SetValue("");
    m_receivedLine.SetText("");
    m_received = false;
    SetButtonText(Decline, "back", false);
    SetButtonText(Send, "send", false);
    // With coins the only common way to play and no stake affordable there is nothing to send.
    if (Switch(CostSetting).ChoiceCount() == 0) {
        SetItemDisabled(Send, true, false);
        m_receivedLine.SetText(kCannotAfford);
    }
    return true;
}

bool DlgInvite::ShowInvitation(const Peer& own, const Peer& sender, const GameSettings& settings, bool counterOffer) {
    // The copies are widened with the invitation's game type and way to play, so the received
    // choice counts as shared in OpenCard's checks and fills.
    Peer ownCopy = own;
    Peer senderCopy = sender;
    // Points take priority over coins; an invitation with neither is training, bit 1.
    const uint8_t kind = settings.Points != 0 ? 2 : settings.Coins != 0 ? 4 : 1;
    for (Peer* copy : {&ownCopy, &senderCopy}) {
        copy->State.Games = static_cast<uint8_t>(copy->State.Games | settings.Type);
        copy->State.PlayFor = static_cast<uint8_t>(copy->State.PlayFor | kind);
    }
    // For a counter-offer, the texts our own card showed are saved before OpenCard replaces them,
    // and that copy becomes earlier.
    if (counterOffer)
        SaveSettingTexts();
    const std::array<std::string, kSettingCount> earlier = m_saved;
    if (!OpenCard(ownCopy, senderCopy, settings))
        return false;
    m_title.SetText("[Invitation card from: " + sender.Name + " ]");
    // OpenCard may have written the cannot-afford note on this line; the note is kept and combined
    // with the sender's message.
    const bool cannotAfford = m_receivedLine.GetText() == kCannotAfford;
    m_receivedLine.SetText(cannotAfford && !settings.Message.empty() ? settings.Message + "  (" + kCannotAfford + ")"
                           : cannotAfford                            ? kCannotAfford
                                                                     : settings.Message);
    // Each setting the counter-offer changed gets a "was:" row with our earlier text.
    if (counterOffer)
        for (int index = 0; index < kSettingCount; ++index)
            if (SettingText(index) != earlier[static_cast<size_t>(index)])
                m_changeRows[static_cast<size_t>(index)].SetText("was: " + earlier[static_cast<size_t>(index)]);
    m_received = true;
    // The received texts become the baseline for MarkChanges.
    SaveSettingTexts();
    SetButtonText(Send, "start game", false);
    SetButtonText(Decline, "decline", false);
    // With a balance below the invited stake, the cost cannot match it. The baseline becomes the
    // bare stake number and its row is starred, so the send button reads "send", for a counter,
    // instead of "start game".
    if (own.State.Coins < settings.Coins) {
        const std::string stake = CoinsOperator::IntToString(settings.Coins);
        m_saved[CostSetting] = stake;
        m_changeRows[CostSetting].SetText("*was: " + stake + " coins");
        SetButtonText(Send, "send", false);
    }
    return true;
}

void DlgInvite::ReadSettings(GameSettings& settings) const {
    // Always an own game between the stored guids; a game text not found among the choices leaves
    // Type at 0.
    settings.Kind = GameSettings::kOwnGame;
    settings.PlayerA = m_own;
    settings.PlayerB = m_opponent;
    settings.Type = 0;
    for (const GameChoice& game : kGames)
        if (Switch(PlayToSetting).GetText() == game.text)
            settings.Type = game.type;
    const bool rating = IsRatingLabelShown();
    // Only a flag: both point fields become 1 when the rating choice is shown, otherwise 0.
    settings.Points = settings.Points2 = rating ? 1 : 0;
    // Training and rating labels are not in the stake map, so they give 0 coins.
    settings.Coins = static_cast<uint16_t>(CoinsOperator::Instance().StakeOfLabel(Switch(CostSetting).GetText()));
    const int first = Switch(FirstShotSetting).GetIndex();
    settings.FirstShot = first == 1 ? m_own : first == 2 ? m_opponent : CGuid();
    // 180 seconds unless the shown text matches one of the limits.
    settings.ShotTime = 180;
    for (const TimeChoice& choice : kTimes)
        if (Switch(TimeSetting).GetText() == choice.text)
            settings.ShotTime = choice.seconds;
    settings.Private = Switch(SpectatorsSetting).GetText() == "no";
    // An unselected room, index -1, becomes 0.
    settings.Room = static_cast<uint8_t>(std::max(Switch(RoomSetting).GetIndex(), 0));
    settings.Message = m_message.GetValue();
}

// Ignored unless the update is for the card's opponent and the game currently selected, and rating
// is among the cost choices. Then the choice is renamed in place: a 1500 and b 1432 give "Rating
// (1500/1432)", and both zero restore plain "Rating".
void DlgInvite::ShowRatings(const CGuid& player, uint8_t gameType, int16_t a, int16_t b) {
    if (player != m_opponent.GetGuid())
        return;
    GameSettings shown;
    ReadSettings(shown);
    if (shown.Type != gameType)
        return;
    SignedSwitchControl& cost = Switch(CostSetting);
    const int index = cost.IndexOf(m_ratingLabel);
    if (index == -1)
        return;
    if (a == 0 && b == 0) {
        m_ratingLabel = kRating;
    } else {
        char label[64];
        std::snprintf(label, sizeof label, "%s (%d/%d)", kRating, a, b);
        m_ratingLabel = label;
    }
    cost.SetChoiceText(index, m_ratingLabel);
    // Repainted only when the card is the current dialog.
    if (GuiManager::Instance().GetCurrentDialog() == this)
        cost.RepaintSwitch(false);
}

void DlgInvite::EnableCard(bool enabled, bool repaint) {
    for (SignedSwitchControl& control : m_settings) {
        control.SetSwitchDisabled(!enabled);
        if (repaint)
            control.RepaintSwitch(false);
    }
    m_message.GetField()->SetDisabled(!enabled);
    if (repaint)
        GuiManager::Instance().InvalidateItem(m_message.GetField());
    SetItemDisabled(Send, !enabled, repaint);
}

void DlgInvite::OnCommand(FrameItem* item) {
    // The base handler runs first, so the changed switch already shows its new choice when the
    // checks below read it.
    Dialog::OnCommand(item);
    const int id = item ? item->GetId() : 0;
    // Changing the game or the cost while rating is shown resets the label to plain "Rating" and
    // asks the server for the ratings of the newly shown game, which ShowRatings can then fill in.
    if ((id == PlayTo || id == GameCost) && IsRatingLabelShown()) {
        GameSettings shown;
        ReadSettings(shown);
        ShowRatings(m_opponent, shown.Type, 0, 0);
        if (ClientOnlineManager* online = Online())
            online->QueryGameRatings(m_opponent, shown.Type);
    }
    // Only a received card tracks changes against m_saved.
    if (m_received)
        MarkChanges();
}

// A leading "*" marks each setting that differs from what was received.
void DlgInvite::MarkChanges() {
    // A row keeps its text and only gains or loses a leading "*", so a "was:" note survives. Any
    // difference turns the button to "send"; no difference gives "start game".
    const bool shown = GuiManager::Instance().GetCurrentDialog() == this;
    bool changed = false;
    for (int index = 0; index < kSettingCount; ++index) {
        FrameItem& row = m_changeRows[static_cast<size_t>(index)];
        const std::string text = row.GetText();
        const bool differs = SettingText(index) != m_saved[static_cast<size_t>(index)];
        const bool starred = !text.empty() && text[0] == '*';
        changed = changed || differs;
        // Rows whose star already matches the comparison are left untouched and not redrawn.
        if (differs == starred)
            continue;
        row.SetText(differs ? "*" + text : text.substr(1));
        if (shown)
            GuiManager::Instance().InvalidateItem(&row);
    }
    SetButtonText(Send, changed ? "send" : "start game", shown);
}

// An arriving invitation brings the lobby's window to the front.
void DlgInvite::OnShow() {
    const win::HWND window = GetMainWindow();
    // Nothing to do without a main window or when that window is already in front.
    if (!window || win::GetForegroundWindow() == window)
        return;
    win::BringWindowToTop(window);
    win::SetForegroundWindow(window);
}

}  // namespace lobby
