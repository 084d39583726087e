// Message box 11: asks before the program ends.
#pragma once

#include "lobby/dialogs/MsgBox.h"

namespace lobby {

class MsgBox_Exit : public MsgBox {
public:
    static constexpr int kId = 11;

    MsgBox_Exit() : MsgBox(kId, No, Yes) {
        SetOffset(-70, 50, false);
        // The exit question stands in the larger size.
        m_text.fontSize = 2;
    }
};

}  // namespace lobby
