#include "bench/online_load/OnlineLoad.h"

#include "bench/online_load/ConnectFlood.h"

#include "online/net/PlayerState.h"
#include "tests/support/online/MasterServerProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

// No step of the load may hold the run longer than this.
constexpr std::chrono::seconds kTimeLimit(180);

// Turns a steady-clock span into fractional milliseconds, the unit of every time figure.
double Milliseconds(LoadClient::Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Stamp and FromStamp turn a time point into nanoseconds since the steady clock's epoch and back,
// so a send time can travel inside a packet or a chat line; this works because every client runs
// in this one process.
int64_t Stamp(LoadClient::Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

LoadClient::Clock::time_point FromStamp(int64_t stamp) {
    return LoadClient::Clock::time_point(
        std::chrono::duration_cast<LoadClient::Clock::duration>(std::chrono::nanoseconds(stamp)));
}

// Nearest rank: rank = ceil(0.99 n), e.g. 150 values give ceil(148.5) = 149, so values[148]. The
// vector is taken by value, so sorting leaves the caller's order alone; empty input gives 0.
double Percentile99(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

// A game packet as a module's link would hand it over: its code, the time it left, then payload.
std::vector<uint8_t> GamePacket(uint8_t code, int64_t sentAt, size_t size) {
    // Needs size of at least 9: the code byte plus the 8-byte stamp. The filler depends on both
    // stamp and position, so a packet corrupted, swapped or cut short differs from its copy in
    // CountGamePackets.
    std::vector<uint8_t> packet(size);
    packet[0] = code;
    std::memcpy(&packet[1], &sentAt, sizeof sentAt);
    for (size_t i = 1 + sizeof sentAt; i < size; ++i)
        packet[i] = static_cast<uint8_t>(sentAt * 31 + static_cast<int64_t>(i));
    return packet;
}

// Packets too short to hold a stamp read as stamp 0.
int64_t PacketStamp(const std::vector<uint8_t>& packet) {
    int64_t stamp = 0;
    if (packet.size() >= 1 + sizeof stamp)
        std::memcpy(&stamp, &packet[1], sizeof stamp);
    return stamp;
}

// A chat line names its sender, its round and the time it left: "line <sender> <round> <stamp>".
std::string ChatLine(size_t sender, int round) {
    // The stamp is always the last field, after the last space; CountLines reads it from there.
    return "line " + std::to_string(sender) + " " + std::to_string(round) + " " +
           std::to_string(Stamp(LoadClient::Clock::now()));
}

}  // namespace

OnlineLoad::OnlineLoad(int clients, int rounds, int turns, bool flood)
    : m_rounds(rounds), m_turns(turns), m_flood(flood) {
    // Every client comes from 127.0.0.1: the master lets that one address hold every slot.
    m_master =
        std::make_unique<MasterServerProcess>(std::vector<std::string>{"--name", "Load", "--peers-per-address", "250"});
    for (int i = 0; i < clients; ++i)
        m_clients.push_back(std::make_unique<LoadClient>());
    // Sized before any thread starts, so each thread indexes its own record and the vector never
    // reallocates under them.
    m_records.resize(m_clients.size());
}

OnlineLoad::~OnlineLoad() = default;

OnlineLoad::Figures OnlineLoad::Run() {
    Figures figures;
    if (!m_master->IsRunning()) {
        figures.Failure = "the stand-in master server did not start";
        return figures;
    }
    // Clients 0 and 1 play the game and every other client talks with index ^ 1; an odd count
    // would leave the last talker without a partner.
    if (m_clients.size() < 4 || m_clients.size() % 2 != 0) {
        figures.Failure = "the load needs an even number of clients, at least four";
        return figures;
    }
    std::unique_ptr<ConnectFlood> flood;
    if (m_flood) {
        rtnet::IPAddress master;
        rtnet::IPAddress::FromString(m_master->Address(), master);
        flood = std::make_unique<ConnectFlood>(master);
        // The flood is under way, with its cookie, before the first client starts.
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
        // Waits up to 5 s for the flood's first cookie.
        while (!flood->HadCookie() && Clock::now() < limit)
            std::this_thread::yield();
        if (!flood->HadCookie()) {
            figures.Failure = "the flood got no cookie from the master";
            return figures;
        }
    }
    const Clock::time_point start = Clock::now();
    // One deadline for every TickUntil of every client, measured from the start of logins.
    m_deadline = start + kTimeLimit;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < m_clients.size(); ++i)
        threads.emplace_back([this, i] { RunClient(i); });
    for (std::thread& thread : threads)
        thread.join();
    // Stopped only after every client has finished, so the flood runs beside the whole load.
    if (flood) {
        flood->Stop();
        figures.FloodDatagrams = flood->DatagramsSent();
        figures.FloodSlots = flood->SlotsTaken();
    }
    figures.Failure = m_failure;
    // Rate over the span to the last login: e.g. 200 clients, last one 4000 ms after start, give
    // 50 logins per second.
    if (m_loggedIn == m_clients.size()) {
        Clock::time_point last = start;
        for (const Record& record : m_records)
            last = std::max(last, record.loggedIn);
        figures.LoginsPerSecond = static_cast<double>(m_clients.size()) / (Milliseconds(last - start) / 1000);
    }
    std::vector<double> pages, turns, logins;
    for (const Record& record : m_records) {
        // Clients that never logged in keep loginMs 0 and are left out.
        if (record.loginMs > 0)
            logins.push_back(record.loginMs);
        pages.insert(pages.end(), record.pageTimes.begin(), record.pageTimes.end());
        turns.insert(turns.end(), record.turnTimes.begin(), record.turnTimes.end());
    }
    figures.LoginP99Ms = Percentile99(logins);
    figures.Pages = pages.size();
    figures.PageP99Ms = Percentile99(pages);
    figures.TurnP99Ms = Percentile99(turns);
    CountLines(figures);
    CountGamePackets(figures);
    return figures;
}

// Only the first caller's reason is kept; exchange makes the choice even when several threads fail
// at once.
void OnlineLoad::Fail(const std::string& reason) {
    if (!m_failed.exchange(true))
        m_failure = reason;
}

// Checks done before each tick, so a condition that already holds costs no tick; it spins without
// sleeping and returns false once any thread has failed or the deadline has passed.
bool OnlineLoad::TickUntil(size_t index, const std::function<bool()>& done) {
    LoadClient& client = *m_clients[index];
    while (!done()) {
        if (m_failed)
            return false;
        if (Clock::now() > m_deadline) {
            Fail("the load did not finish within " + std::to_string(kTimeLimit.count()) + " s");
            return false;
        }
        client.Tick();
    }
    return true;
}

// Logs in, waits for every other client, plays its part, then keeps ticking (answering pings and
// delivering what others still send) until every client has finished.
void OnlineLoad::RunClient(size_t index) {
    LoadClient& client = *m_clients[index];
    const std::string name = "Load" + std::to_string(index);
    const Clock::time_point connecting = Clock::now();
    client.Manager().Open(0);
    client.Manager().Connect(name.c_str(), "", m_master->Address().c_str());
    // Ends on either outcome: a guid once logged in, or a failure reported by the master.
    if (!TickUntil(index, [&] { return !client.Guid().IsNull() || !client.masterFailures.empty(); }))
        return;
    if (client.Guid().IsNull()) {
        Fail(name + " could not log in: " + client.masterFailures.front());
        return;
    }
    m_records[index].loggedIn = Clock::now();
    m_records[index].loginMs = Milliseconds(m_records[index].loggedIn - connecting);
    ++m_loggedIn;
    // Barrier: no client talks or plays until every guid exists, since Talk and PlayGame read the
    // partner's guid.
    if (!TickUntil(index, [&] { return m_loggedIn == m_clients.size(); }))
        return;
    if (index < 2)
        PlayGame(index);
    else
        Talk(index);
    ++m_finished;
    TickUntil(index, [&] { return m_finished == m_clients.size(); });
}

// Per round: a page of the player list (awaited), a state change, a chat line to the partner, and the
// partner's line of the same round awaited.
void OnlineLoad::Talk(size_t index) {
    LoadClient& client = *m_clients[index];
    Record& record = m_records[index];
    // Partners pair as 2 with 3, 4 with 5, and so on.
    const CGuid partner = m_clients[index ^ 1]->Guid();
    for (int round = 0; round < m_rounds; ++round) {
        const size_t pagesBefore = client.PageArrivals().size();
        const Clock::time_point asked = Clock::now();
        // Each client starts its page at a different place and moves 24 on per round: with 10
        // clients, client 3 in round 1 asks from (21 + 24) % 10 = 5.
        const auto first = static_cast<uint32_t>((index * 7 + static_cast<size_t>(round) * 24) % m_clients.size());
        client.Manager().QueryPlayers(CGuid(), 0, first, 24, 255);
        // The page time runs from the query to the newest page's arrival.
        if (!TickUntil(index, [&] { return client.PageArrivals().size() > pagesBefore; }))
            return;
        record.pageTimes.push_back(Milliseconds(client.PageArrivals().back() - asked));
        client.Manager().SetState(round % 2 == 0 ? PlayerAway : PlayerReady, true);
        record.linesSent.push_back(ChatLine(index, round));
        client.Manager().SendChat(partner, record.linesSent.back().c_str());
        // LineArrivals is keyed by text, so its size counts distinct lines: after round r it waits
        // for r + 1 of them, and a repeated line does not count.
        if (!TickUntil(index, [&] { return client.LineArrivals().size() > static_cast<size_t>(round); }))
            return;
    }
}

// The inviter (side 0) offers eight-ball for a stake, the invited takes it; then they shoot in turn,
// each shot being the cue orientation, the keyframes (several chunks) and the turn result, and the
// next shot waits until the last one has arrived.
void OnlineLoad::PlayGame(size_t side) {
    LoadClient& own = *m_clients[side];
    const CGuid opponent = m_clients[1 - side]->Guid();
    Record& record = m_records[side];
    if (side == 0) {
        GameSettings card;
        card.PlayerA = own.Guid();
        card.PlayerB = opponent;
        card.Type = 1;
        card.Coins = 10;
        card.Points = 3;
        card.Room = 2;
        card.FirstShot = own.Guid();
        card.ShotTime = 30;
        own.Manager().StartNegotiation(opponent);
        own.Manager().SendInvitation(card);
    } else {
        // The invited side accepts by sending back the settings it received.
        own.takeInvitations = true;
        if (!TickUntil(side, [&] { return !own.invitations.empty(); }))
            return;
        own.Manager().SendInvitation(own.invitations.back().Settings);
    }
    if (!TickUntil(side, [&] { return !own.starts.empty(); }))
        return;
    size_t awaited = 0;
    for (int turn = 0; turn < m_turns; ++turn) {
        // Side 0 shoots on even turns, side 1 on odd ones; all three packets of a shot carry the
        // same send stamp.
        if (static_cast<size_t>(turn % 2) == side) {
            const int64_t sentAt = Stamp(Clock::now());
            for (const auto& [code, size] : {std::pair<uint8_t, size_t>{129, 21}, {133, 2600}, {134, 40}}) {
                record.packetsSent.push_back(GamePacket(code, sentAt, size));
                own.Manager().SendGameData(record.packetsSent.back(), 0, ClientOnlineManagerTnl::kTargetOpponent);
            }
            continue;
        }
        // Three packets per shot received so far: at the second awaited shot awaited is 6, so the
        // shot's first packet, holding its stamp, is gameData[3].
        awaited += 3;
        if (!TickUntil(side, [&] { return own.gameData.size() >= awaited; }))
            return;
        // The turn time runs from the shot's send to the moment all three of its packets are in.
        record.turnTimes.push_back(Milliseconds(Clock::now() - FromStamp(PacketStamp(own.gameData[awaited - 3]))));
    }
}

// Every line sent must have arrived once at its addressee, and nothing else.
void OnlineLoad::CountLines(Figures& figures) const {
    std::vector<double> chat, firstLines;
    for (size_t index = 0; index < m_clients.size(); ++index) {
        const auto& arrivals = m_clients[index]->LineArrivals();
        // Lines meant for a client were sent by its partner, index ^ 1; the players 0 and 1 send
        // none.
        const std::vector<std::string>& sent = m_records[index ^ 1].linesSent;
        figures.ChatLines += m_records[index].linesSent.size();
        for (const std::string& line : sent) {
            const auto found = arrivals.find(line);
            if (found == arrivals.end()) {
                ++figures.ChatLinesLost;
                continue;
            }
            // Latency is taken from the first arrival; every later arrival of the same line counts
            // as repeated.
            figures.ChatLinesRepeated += found->second.size() - 1;
            const size_t stampAt = line.rfind(' ');
            // Round 0 lines go apart, as the first line a client gets: " 0 " occurs only as the
            // round field, since senders start at 2 and the stamp ends the line.
            const double ms = Milliseconds(found->second.front() - FromStamp(std::stoll(line.substr(stampAt + 1))));
            (line.find(" 0 ") != std::string::npos ? firstLines : chat).push_back(ms);
        }
        // Any text received that the partner never sent counts as repeated, once per arrival.
        for (const auto& [line, times] : arrivals)
            if (std::find(sent.begin(), sent.end(), line) == sent.end())
                figures.ChatLinesRepeated += times.size();
    }
    figures.ChatP99Ms = Percentile99(chat);
    figures.FirstLineP99Ms = Percentile99(firstLines);
}

// Each player's packets must have arrived at the other whole, once and in order.
void OnlineLoad::CountGamePackets(Figures& figures) const {
    for (size_t side = 0; side < 2; ++side) {
        const std::vector<std::vector<uint8_t>>& sent = m_records[side].packetsSent;
        const std::vector<std::vector<uint8_t>>& received = m_clients[1 - side]->gameData;
        figures.GamePackets += sent.size();
        // Compared position by position, so one missing packet in the middle makes every later one
        // wrong; surplus on either side counts too, e.g. 30 sent and 29 received add 1.
        const size_t common = std::min(sent.size(), received.size());
        for (size_t i = 0; i < common; ++i)
            figures.GamePacketsWrong += sent[i] != received[i] ? 1 : 0;
        figures.GamePacketsWrong += std::max(sent.size(), received.size()) - common;
    }
}
