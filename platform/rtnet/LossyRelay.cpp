/*
 * Relays UDP datagrams on loopback through two non-blocking sockets: the front one faces the
 * client and the back one faces the fixed target. Pump drains both sockets, runs each datagram
 * through the tamper hook and then the loss, duplicate and delay dice into m_pending, and then
 * sends the datagrams that are due. The client's address is taken from the latest datagram on the
 * front socket. Answers that fall due before any client is known are removed unsent.
 */
#include "platform/rtnet/LossyRelay.h"

#include "platform/rtnet/Clock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace rtnet {

namespace {

sockaddr_in ToSocket(const IPAddress& address) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = htonl(address.netNum);
    out.sin_port = htons(address.port);
    return out;
}

int OpenLoopbackSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    const sockaddr_in address = ToSocket(IPAddress::Localhost(0));
    // Port 0 lets the system choose. On failure the result is -1, and a socket that failed to bind
    // is closed first.
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void SendTo(int fd, const IPAddress& to, const std::vector<uint8_t>& bytes) {
    const sockaddr_in address = ToSocket(to);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

}  // namespace

LossyRelay::LossyRelay(const IPAddress& target, const Settings& settings)
    : m_target(target),
      m_settings(settings),
      m_dice(settings.seed),
      m_front(OpenLoopbackSocket()),
      m_back(OpenLoopbackSocket()) {}

LossyRelay::~LossyRelay() {
    for (int fd : {m_front, m_back})
        if (fd >= 0)
            close(fd);
}

IPAddress LossyRelay::GetAddress() const {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    // Reads back the port the system chose for the front socket.
    getsockname(m_front, reinterpret_cast<sockaddr*>(&address), &size);
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

bool LossyRelay::Chance(double probability) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_dice) < probability;
}

void LossyRelay::Pump() {
    Receive(m_front, true);
    Receive(m_back, false);
    SendDue();
}

void LossyRelay::Receive(int socket, bool towardTarget) {
    uint8_t buffer[65536];
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof(from);
        // The sockets are non-blocking, so once nothing is waiting, recvfrom returns a negative
        // value and the drain loop ends.
        const ssize_t received = recvfrom(socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (received < 0)
            return;
        if (towardTarget) {
            // Each datagram from the client side replaces the remembered client, so the latest
            // sender receives the answers.
            m_client = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
            m_clientKnown = true;
        }
        std::vector<uint8_t> bytes(buffer, buffer + received);
        if (m_tamper)
            m_tamper(bytes, towardTarget);
        // A datagram that the tamper hook leaves empty is dropped, the same way as one lost to the
        // dice.
        if (bytes.empty() || Chance(m_settings.loss))
            continue;
        // The copy is scheduled separately and draws its own delay.
        if (Chance(m_settings.duplicate))
            Schedule(bytes, towardTarget);
        Schedule(std::move(bytes), towardTarget);
    }
}

void LossyRelay::Schedule(std::vector<uint8_t> bytes, bool towardTarget) {
    // With maxDelayMs 50, the delay is 0 to 50 ms.
    uint32_t delay = m_settings.maxDelayMs ? m_dice() % (m_settings.maxDelayMs + 1) : 0;
    if (Chance(m_settings.reorder))
        delay += m_settings.maxDelayMs + 1;
    m_pending.push_back({Clock::Now() + delay, towardTarget, std::move(bytes)});
}

void LossyRelay::SendDue() {
    const uint32_t now = Clock::Now();
    // Due times are compared by their signed difference, so the order still holds when the
    // millisecond clock wraps. The stable sort keeps arrival order for equal due times.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const Pending& a, const Pending& b) { return static_cast<int32_t>(a.due - b.due) < 0; });
    size_t sent = 0;
    // Because the list is sorted, the loop stops at the first datagram that is not yet due.
    for (; sent < m_pending.size() && static_cast<int32_t>(now - m_pending[sent].due) >= 0; ++sent) {
        const Pending& datagram = m_pending[sent];
        if (datagram.towardTarget)
            SendTo(m_back, m_target, datagram.bytes);
        else if (m_clientKnown)
            SendTo(m_front, m_client, datagram.bytes);
    }
    // Sent datagrams are erased in one step after the loop, because the loop reads them by
    // reference.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(sent));
}

}  // namespace rtnet
