// Message box 22: the result of an update download and the installer start.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_UpdateResult : public MsgBox {
public:
    static constexpr int kId = 22;

    MsgBox_UpdateResult() : MsgBox(kId, Ok) { SetOffset(10, -55, false); }
};

}  // namespace lobby
