// The transport side of one connection, kept by the interface's core: the transport peer, the
// handshake material, the two directions' ciphers and the queue of events waiting for their packet.
#pragma once

#include "platform/rtnet/Digest.h"
#include "platform/rtnet/detail/EccKey.h"
#include "platform/rtnet/EventConnection.h"
#include "platform/rtnet/detail/SessionCipher.h"

#include <enet/enet.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace rtnet {

class ConnectionLink {
public:
    ENetPeer* peer = nullptr;
    bool arranged = false;

    // Client to server.
    Nonce16 clientNonce{};
    Nonce16 cookie{};
    EccKey ownKey;
    std::vector<uint8_t> ownPublic;

    // Arranged.
    std::vector<IPAddress> candidates;
    ArrangedNonce firstNonce{};
    ArrangedNonce secondNonce{};
    uint32_t token = 0;

    // Both: the secret both sides hold, the handshake's bytes that bind the keys to this attempt.
    Digest32 master{};
    std::vector<uint8_t> transcript;
    std::unique_ptr<SessionCipher> sendCipher;
    std::unique_ptr<SessionCipher> receiveCipher;

    uint32_t nextRetry = 0;
    uint32_t retries = 0;
    uint32_t deadline = 0;
    uint32_t lastSend = 0;
    uint32_t remoteMinRecvPeriod = 0;
    uint32_t remoteMaxRecvBandwidth = UINT32_MAX;
    std::deque<RpcEventPtr> queue;
};

}  // namespace rtnet
