// The record through which windows, buttons, the text field and the game report to the head-up
// display, by value. Kinds 1 to 3 are the interface's own; the game's kinds (game information and
// game over) are defined with the game flow.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t UIEventWindowKey = 1;
constexpr int32_t UIEventButton = 2;
constexpr int32_t UIEventText = 3;

struct UIEvent {
    int32_t Type = 0;
    int32_t Id = 0;
    std::string Text;
    int32_t Param = 0;
};
