// Message box 12: shown while the web site is asked.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_WaitConnect : public MsgBox {
public:
    static constexpr int kId = 12;

    MsgBox_WaitConnect() : MsgBox(kId, Abort) { SetOffset(15, -75, false); }
};

}  // namespace lobby
