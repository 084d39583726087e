/*
 * Turns a player-state byte into its list label; any byte past the last state gets the ready
 * label.
 */
#include "online/net/PlayerState.h"

const char* PlayerStateText(uint8_t state) {
    static const char* const texts[] = {"ready",   "busy",     "busy", "Inviting You", "Negotiating",
                                        "playing", "watching", "away", "----"};
    if (state > PlayerNoState)
        return texts[PlayerReady];
    return texts[state];
}
