#include "lobby/dialogs/DlgPractice.h"

#include "lobby/dialogs/DlgStart.h"
#include "lobby/dialogs/EntryLooks.h"
#include "lobby/gui/GuiManager.h"

namespace lobby {

namespace {
constexpr int kNameField = 58;
constexpr int kMaxLength = 16;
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
    if (item && item->GetId() == Back)
        GuiManager::Instance().ShowDialog(DlgStart::kId, true);
    else if (item && item->GetId() == Play)
        Dialog::OnCommand(item);
}

void DlgPractice::OnShow() { GuiManager::Instance().SetFocus(m_playerA.GetField()); }

}  // namespace lobby
