// Message box 21: the download progress of an update.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_UpdateProgress : public MsgBox {
public:
    static constexpr int kId = 21;

    MsgBox_UpdateProgress() : MsgBox(kId, Cancel) { SetOffset(10, -55, false); }
};

}  // namespace lobby
