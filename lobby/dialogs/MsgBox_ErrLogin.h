// Message box 14: the web site login failed.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_ErrLogin : public MsgBox {
public:
    static constexpr int kId = 14;

    MsgBox_ErrLogin() : MsgBox(kId, Back, Retry) { SetOffset(15, -75, false); }
};

}  // namespace lobby
