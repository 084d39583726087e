// An IPv4 address with a UDP port: the 48-bit value the network records carry, and its text form
// "IP:a.b.c.d:port" (the parser also takes "broadcast", "any" and "localhost" for the address part).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtnet {

class BitStream;

struct IPAddress {
    // a.b.c.d is held as (a << 24) | (b << 16) | (c << 8) | d.
    uint32_t netNum = 0;
    uint16_t port = 0;

    static constexpr uint32_t kAny = 0;
    static constexpr uint32_t kLocalhost = 0x7F000001;
    static constexpr uint32_t kBroadcast = 0xFFFFFFFF;

    static IPAddress Any(uint16_t port = 0) { return {kAny, port}; }
    static IPAddress Localhost(uint16_t port = 0) { return {kLocalhost, port}; }
    static IPAddress Broadcast(uint16_t port = 0) { return {kBroadcast, port}; }

    // Accepts "IP:host:port", "host:port", "IP:host:" and "host" (port 0); host is a dotted quad or
    // one of the three names. False (and the address unchanged) for anything else.
    static bool FromString(std::string_view text, IPAddress& address);
    std::string ToString() const;

    bool operator==(const IPAddress&) const = default;
    bool operator<(const IPAddress& other) const {
        return netNum != other.netNum ? netNum < other.netNum : port < other.port;
    }
};

// 32-bit address, then 16-bit port.
void write(BitStream& stream, const IPAddress& address);
void read(BitStream& stream, IPAddress& address);

}  // namespace rtnet
