// Message box 16: the game server is not available or dropped the connection.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_ErrServer : public MsgBox {
public:
    static constexpr int kId = 16;

    MsgBox_ErrServer() : MsgBox(kId, Back, Retry) { SetOffset(10, -55, false); }
};

}  // namespace lobby
