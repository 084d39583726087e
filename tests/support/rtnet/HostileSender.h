// A sender that does not play by the rules, for the tests and the load benchmark: a raw UDP socket on
// 127.0.0.1 that fetches a cookie as a client would, then floods transport connects that carry it
// (each with a new connect identifier, none ever acknowledged) and garbage, and counts what comes back.
#pragma once

#include "platform/rtnet/IPAddress.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

class HostileSender {
public:
    // The size of the handshake's challenge and of its answer.
    static constexpr size_t kChallengeBytes = 1 + 16 + 16 + 65;

    HostileSender();
    ~HostileSender();
    HostileSender(const HostileSender&) = delete;
    HostileSender& operator=(const HostileSender&) = delete;

    rtnet::IPAddress Address() const { return m_address; }
    void Send(const rtnet::IPAddress& to, const std::vector<uint8_t>& bytes);

    // The handshake's first datagram, padded as a client pads it; the answer brings the cookie.
    void SendChallengeRequest(const rtnet::IPAddress& server);
    bool HasCookie() const { return m_hasCookie; }
    size_t ChallengesAnswered() const { return m_challengesAnswered; }
    // A transport connect carrying the cookie's first four bytes (or any four bytes) under a new
    // connect identifier; the identifier is returned.
    uint32_t SendConnect(const rtnet::IPAddress& server);
    uint32_t SendConnect(const rtnet::IPAddress& server, uint32_t data);
    // Random bytes of random length, some shaped like the transport's headers.
    void SendGarbage(const rtnet::IPAddress& server);

    // Reads everything waiting: the cookie, the connects the server verified, and the bytes.
    void Drain();
    const std::set<uint32_t>& VerifiedConnects() const { return m_verified; }
    size_t DatagramsReceived() const { return m_datagramsReceived; }
    size_t BytesReceived() const { return m_bytesReceived; }
    size_t LargestReceived() const { return m_largestReceived; }

private:
    void ReadVerifies(const uint8_t* data, size_t size);

    int m_fd = -1;
    rtnet::IPAddress m_address;
    std::mt19937 m_random{20261215};
    uint8_t m_nonce[16] = {};
    uint32_t m_cookieWord = 0;
    bool m_hasCookie = false;
    size_t m_challengesAnswered = 0;
    std::set<uint32_t> m_verified;
    size_t m_datagramsReceived = 0;
    size_t m_bytesReceived = 0;
    size_t m_largestReceived = 0;
};
