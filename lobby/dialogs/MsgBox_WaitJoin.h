// Message box 19: shown while joining a watched game.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_WaitJoin : public MsgBox {
public:
    static constexpr int kId = 19;

    MsgBox_WaitJoin() : MsgBox(kId, Abort) { SetOffset(10, -55, false); }
};

}  // namespace lobby
