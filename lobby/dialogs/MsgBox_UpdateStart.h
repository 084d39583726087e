// Message box 20: asks whether a found update is downloaded.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_UpdateStart : public MsgBox {
public:
    static constexpr int kId = 20;

    MsgBox_UpdateStart() : MsgBox(kId, Yes, No) { SetOffset(10, -55, false); }
};

}  // namespace lobby
