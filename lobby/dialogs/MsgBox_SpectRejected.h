// Message box 18: watching a game was refused.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_SpectRejected : public MsgBox {
public:
    static constexpr int kId = 18;

    MsgBox_SpectRejected() : MsgBox(kId, Ok) { SetOffset(10, -55, false); }
};

}  // namespace lobby
