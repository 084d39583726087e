// One player as the master server lists it: name, identifier and state.
#pragma once

#include "online/net/CGuid.h"
#include "online/net/ClientState.h"

#include <string>

struct Peer {
    std::string Name;
    CGuid Guid;
    ClientState State;
};
