// Message box 15: shown while the game server is connected.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_WaitServer : public MsgBox {
public:
    static constexpr int kId = 15;

    MsgBox_WaitServer() : MsgBox(kId, Cancel) { SetOffset(10, -55, false); }
};

}  // namespace lobby
