// Message box 13: the web site is not reachable.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_ErrConnect : public MsgBox {
public:
    static constexpr int kId = 13;

    MsgBox_ErrConnect() : MsgBox(kId, Cancel, Retry) { SetOffset(15, -75, false); }
};

}  // namespace lobby
