/*
 * Lays out the practice game dialog: two name fields and four switches (game, first shot, shot
 * time limit, room) above a back/play menu. "back" returns straight to the start dialog, while
 * "play" is handed to the base dialog's command handling. FillInitialData turns the switch indices
 * into a game start record, looking them up in the tables below, where an index outside a table
 * gives zero.
 */
#include "lobby/dialogs/DlgPractice.h"

#include "lobby/dialogs/DlgStart.h"
#include "lobby/dialogs/EntryLooks.h"
#include "lobby/gui/GuiManager.h"
#include "platform/sys/Random15.h"

#include <algorithm>

namespace lobby {

namespace {
constexpr int kNameField = 58;
constexpr int kMaxLength = 16;
// By the switches' order: "8-Ball", "snooker", "9-ball".
constexpr uint32_t kGameKinds[] = {GameKindPool, GameKindSnooker, GameKindNineBall};
// "unlimited", "1 min", "2 min", "3 min", "5 min", "10 min" in seconds.
constexpr uint16_t kShotSeconds[] = {0, 60, 120, 180, 300, 600};
// Matches the entry order of the "first shot:" switch.
enum FirstShot { Random, PlayerA, PlayerB };

template <typename T, size_t N>
T Pick(const T (&values)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? values[index] : 0;
}

}  // namespace

DlgPractice::DlgPractice()
    : m_playerA(true, kMaxLength),
      m_playerB(true, kMaxLength),
      m_game(true),
      m_firstShot(true),
      m_timeLimit(true),
      m_room(true),
      m_menu(0x21, 235, 75) {
    image = 23;
    SetDefaultItem(Play);
    SetUpTitle(m_title, "[Practice Game]");
    SetUpField(m_playerA, "Player A:", kNameField, 190);
    SetUpField(m_playerB, "Player B:", kNameField, 240);
    SetUpSwitch(m_game, "play to:", {"8-Ball", "snooker", "9-ball"}, 300);
    SetUpSwitch(m_firstShot, "first shot:", {"random", "Player A", "Player B"}, 350);
    SetUpSwitch(m_timeLimit, "time limit for shot:", {"unlimited", "1 min", "2 min", "3 min", "5 min", "10 min"}, 400);
    SetUpSwitch(m_room, "room:", {"queen", "wood", "castle"}, 450);
    m_menu.AddItem("back", Back, true);
    m_menu.AddItem("play", Play, true);
    PlaceAt(m_menu, 0, 540);
    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_title, &m_playerA, &m_playerB, &m_game, &m_firstShot,
                                                             &m_timeLimit, &m_room, &m_menu})
        AddChild(item, false);
}

void DlgPractice::OnCommand(FrameItem* item) {
    // A null item or any other id is ignored.
    if (item && item->GetId() == Back)
        GuiManager::Instance().ShowDialog(DlgStart::kId, true);
    else if (item && item->GetId() == Play)
        Dialog::OnCommand(item);
}

void DlgPractice::FillInitialData(InitialData& record) const {
    record.GameKind = Pick(kGameKinds, GetGame());
    record.PlayMode = PlayModePractice;
    InitialData::SetName(record.PlayerAName, GetPlayerA());
    InitialData::SetName(record.PlayerBName, GetPlayerB());
    switch (GetFirstShot()) {
        case PlayerA:
            record.FirstPlayer = 0;
            break;
        case PlayerB:
            record.FirstPlayer = 1;
            break;
        default:
            // Random choice: a draw below half of kRand15Max + 1 makes player B (1) shoot first,
            // and any other draw makes player A (0) shoot first.
            record.FirstPlayer = sys::Rand15() < (sys::kRand15Max + 1) / 2 ? 1 : 0;
            break;
    }
    record.Reserved = 1;
    // A negative index is clamped to room 0 before being narrowed to a byte.
    record.RoomStyle = static_cast<uint8_t>(std::max(0, GetRoom()));
    record.Stake = 0;
    record.Points = 0;
    record.ShotTimeLimit = Pick(kShotSeconds, GetTimeLimit());
}

void DlgPractice::OnShow() { GuiManager::Instance().SetFocus(m_playerA.GetField()); }

}  // namespace lobby
