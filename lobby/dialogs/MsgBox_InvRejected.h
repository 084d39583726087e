// Message box 17: an invitation was rejected.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_InvRejected : public MsgBox {
public:
    static constexpr int kId = 17;

    MsgBox_InvRejected() : MsgBox(kId, Ok) { SetOffset(10, -55, false); }
};

}  // namespace lobby
