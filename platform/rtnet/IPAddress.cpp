/*
 * Parses and prints the "IP:a.b.c.d:port" text form of an IPAddress and codes it on a BitStream as
 * 32 address bits then 16 port bits. FromString strips the optional prefix, gives the part before
 * the first colon to ParseHost and the rest to ParseNumber, and ToString prints the same form
 * back.
 */
#include "platform/rtnet/IPAddress.h"

#include "platform/rtnet/BitStream.h"

#include <charconv>
#include <cstdio>

namespace rtnet {

namespace {

bool ParseNumber(std::string_view text, uint32_t max, uint32_t& value) {
    // Five characters are enough for 65535, so longer digit runs are refused before from_chars
    // runs.
    if (text.empty() || text.size() > 5)
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12a" or "1 " fails even though from_chars reads the 12.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value <= max;
}

bool ParseHost(std::string_view host, uint32_t& netNum) {
    if (host == "broadcast")
        return netNum = IPAddress::kBroadcast, true;
    if (host == "any")
        return netNum = IPAddress::kAny, true;
    if (host == "localhost")
        return netNum = IPAddress::kLocalhost, true;
    uint32_t result = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = host.find('.');
        const bool last = part == 3;
        // Each of the first three parts must end at a dot and the fourth must not, so "1.2.3"
        // fails at the fourth part and "1.2.3.4.5" fails because a dot follows the 4.
        if (last != (dot == std::string_view::npos))
            return false;
        uint32_t octet = 0;
        if (!ParseNumber(host.substr(0, dot), 255, octet))
            return false;
        result = (result << 8) | octet;
        host.remove_prefix(last ? host.size() : dot + 1);
    }
    netNum = result;
    return true;
}

}  // namespace

bool IPAddress::FromString(std::string_view text, IPAddress& address) {
    if (text.substr(0, 3) == "IP:")
        text.remove_prefix(3);
    const size_t colon = text.find(':');
    uint32_t netNum = 0;
    uint32_t port = 0;
    if (!ParseHost(text.substr(0, colon), netNum))
        return false;
    if (colon != std::string_view::npos) {
        const std::string_view portText = text.substr(colon + 1);
        // An empty port after the colon leaves port 0, so "host:" is accepted. Text such as "80:1"
        // fails because the second colon is not consumed.
        if (!portText.empty() && !ParseNumber(portText, 65535, port))
            return false;
    }
    // The address is assigned only after the host and the port have both parsed.
    address = {netNum, static_cast<uint16_t>(port)};
    return true;
}

std::string IPAddress::ToString() const {
    char text[32];
    std::snprintf(text, sizeof(text), "IP:%u.%u.%u.%u:%u", netNum >> 24, (netNum >> 16) & 0xFF, (netNum >> 8) & 0xFF,
                  netNum & 0xFF, static_cast<unsigned>(port));
    return text;
}

void write(BitStream& stream, const IPAddress& address) {
    // The order must match read below: address first, then port.
    stream.WriteInt(address.netNum, 32);
    stream.WriteInt(address.port, 16);
}

void read(BitStream& stream, IPAddress& address) {
    address.netNum = stream.ReadInt(32);
    address.port = static_cast<uint16_t>(stream.ReadInt(16));
}

}  // namespace rtnet
