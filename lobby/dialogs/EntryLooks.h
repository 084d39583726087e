// The looks the entry screens share: the bracketed title line, the placing of an item on the surface,
// and the labelled fields and switches at the screens' sizes.
#pragma once

#include "lobby/gui/FrameItem.h"
#include "lobby/gui/SignedEditControl.h"
#include "lobby/gui/SignedSwitchControl.h"

#include <string>

namespace lobby {

// Centred horizontally (moved by dx), top edge at y.
void PlaceAt(FrameItem& item, int dx, int y);
void SetUpTitle(FrameItem& title, const std::string& text);
// A field whose editable part answers to fieldId.
void SetUpField(SignedEditControl& field, const std::string& label, int fieldId, int y);
void SetUpSwitch(SignedSwitchControl& control, const std::string& label, std::initializer_list<const char*> choices,
                 int y);

}  // namespace lobby
