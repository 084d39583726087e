// Message box 23: the 3D module failed.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_3DModuleError : public MsgBox {
public:
    static constexpr int kId = 23;

    MsgBox_3DModuleError() : MsgBox(kId, Abort) { SetOffset(10, -55, false); }
};

}  // namespace lobby
