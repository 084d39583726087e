// One game server as the web API's server list or a local-network reply describes it.
#pragma once

#include <string>

struct ServerInfo {
    std::string Address;  // network address in the real-time layer's text form
    std::string UserName;
    std::string Password;
    std::string ServerName;
    std::string Description;
    int PlayersCount = 0;
    int MaxPlayers = 0;
    int Ping = -1;  // milliseconds; -1 until the server has answered
    bool ReqPassword = true;  // the server wants a name and a password
};
