/*
 * Gives the entry screens one layout. Items are centred horizontally at a given top. Titles are
 * large and centred, and label-plus-field rows are 300 pixels on each side and 44 high, shifted 40
 * left of centre.
 */
#include "lobby/dialogs/EntryLooks.h"

namespace lobby {

namespace {
constexpr uint32_t kCentreTop = 0x21;
constexpr int kLabelWidth = 300;
constexpr int kFieldWidth = 300;
constexpr int kRowHeight = 44;
// Labels right-aligned against the fields: the pair stands a little left of the centre.
constexpr int kPairShift = -40;
}  // namespace

void PlaceAt(FrameItem& item, int dx, int y) {
    item.SetAlignment(kCentreTop);
    item.SetOffset(dx, y, false);
}

void SetUpTitle(FrameItem& title, const std::string& text) {
    title.SetText(text);
    title.SetSize(0, 700, 60);
    title.SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle, false);
    title.fontSet = 3;
    title.fontSize = 2;
    title.colourSet = 13;
    // Titles sit 110 from the top, and the screens put their rows below, as the settings screen
    // does at 260 and 330.
    PlaceAt(title, 0, 110);
}

void SetUpField(SignedEditControl& field, const std::string& label, int fieldId, int y) {
    field.SetLabel(label);
    field.SetSizes(kLabelWidth, kRowHeight, kFieldWidth, kRowHeight);
    field.GetField()->SetId(fieldId);
    PlaceAt(field, kPairShift, y);
}

void SetUpSwitch(SignedSwitchControl& control, const std::string& label, std::initializer_list<const char*> choices,
                 int y) {
    control.SetLabel(label);
    control.SetSizes(kLabelWidth, kRowHeight, kFieldWidth, kRowHeight);
    // Choices are added in the given order; DlgSettings reads the current one back by its text, so
    // these strings also serve as values.
    for (const char* choice : choices)
        control.AddChoice(choice);
    PlaceAt(control, kPairShift, y);
}

}  // namespace lobby
