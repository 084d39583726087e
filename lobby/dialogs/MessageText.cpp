/*
 * Maps message ids to fixed texts. MsgBox takes its body text by box id and each button's label by
 * button id from this one table.
 */
#include "lobby/dialogs/MessageText.h"

#include <map>

namespace lobby {

const std::string& GetMessageText(uint32_t id) {
    // Built on first use and kept to the end of the process.
    static std::map<uint32_t, std::string> texts = {
        {11, "Are you sure to exit?"},
        {12, "Connecting to server. Please wait..."},
        {13, "Internet connection not available."},
        {14, "Login failure. Plase check login and password."},
        {15, "Connecting to server. Please wait..."},
        {16, "Server not available."},
        {17, "Invitation rejected by peer."},
        {18, "Spectator rejected by peer."},
        {19, "Connecting to players. Please wait..."},
        {20, "New updates were found. Would you like to download them?"},
        {21, "Downloading updates. Please wait..."},
        {22, "Finished downloading updates."},
        {23, "3D Module failure."},
        {24, "ok"},
        {25, "yes"},
        {26, "no"},
        {27, "cancel"},
        {28, "back"},
        {29, "next"},
        {30, "abort"},
        {31, "retry"},
        {32, "ignore"},
    };
    // operator[] inserts a missing id, and the returned reference stays valid because std::map
    // never moves its nodes on later inserts.
    return texts[id];
}

}  // namespace lobby
