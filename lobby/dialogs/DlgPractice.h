// Dialog 7: the two players' names and the settings of a practice game.
#pragma once

#include "gamelink/InitialData.h"
#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"
#include "lobby/gui/SignedEditControl.h"
#include "lobby/gui/SignedSwitchControl.h"

namespace lobby {

class DlgPractice : public Dialog {
public:
    static constexpr int kId = 7;
    enum Command { Back = 33, Play = 53 };

    DlgPractice();

    void OnCommand(FrameItem* item) override;
    // "Player A:" takes the focus.
    void OnShow() override;

    std::string GetPlayerA() const { return m_playerA.GetValue(); }
    std::string GetPlayerB() const { return m_playerB.GetValue(); }
    int GetGame() const { return m_game.GetIndex(); }
    int GetFirstShot() const { return m_firstShot.GetIndex(); }
    int GetTimeLimit() const { return m_timeLimit.GetIndex(); }
    int GetRoom() const { return m_room.GetIndex(); }
    // The start-up record of a practice game from the current choices; the rack is the caller's.
    void FillInitialData(InitialData& record) const;

private:
    FrameItem m_title;
    SignedEditControl m_playerA;
    SignedEditControl m_playerB;
    SignedSwitchControl m_game;
    SignedSwitchControl m_firstShot;
    SignedSwitchControl m_timeLimit;
    SignedSwitchControl m_room;
    SelectMenu m_menu;
};

}  // namespace lobby
