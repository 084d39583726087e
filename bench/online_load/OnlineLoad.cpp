#include "bench/online_load/OnlineLoad.h"

#include "online/net/PlayerState.h"
#include "tests/support/online/MasterServerProcess.h"

#include <algorithm>
#include <cmath>

namespace {

// No step of the load may hold the run longer than this.
constexpr std::chrono::seconds kTimeLimit(180);

double Milliseconds(LoadClient::Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double Percentile99(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

// A game packet as a module's link would hand it over: its code, a running number, then payload.
std::vector<uint8_t> GamePacket(uint8_t code, uint32_t number, size_t size) {
    std::vector<uint8_t> packet(size);
    packet[0] = code;
    for (int i = 0; i < 4; ++i)
        packet[1 + i] = static_cast<uint8_t>(number >> (8 * i));
    for (size_t i = 5; i < size; ++i)
        packet[i] = static_cast<uint8_t>(number * 31 + i);
    return packet;
}

}  // namespace

// What one ordinary client does: per round a page of the player list (awaited), a state change and a
// chat line to its partner (awaited at the partner).
struct OnlineLoad::Script {
    enum class Step { Page, AwaitPage, Chat, AwaitChat, Done };
    Step step = Step::Page;
    int round = 0;
    size_t partner = 0;
    size_t pagesBefore = 0;
    std::string line;
    Clock::time_point sentAt;
};

OnlineLoad::OnlineLoad(int clients, int rounds, int turns) : m_rounds(rounds), m_turns(turns) {
    m_master = std::make_unique<MasterServerProcess>(std::vector<std::string>{"--name", "Load"});
    for (int i = 0; i < clients; ++i)
        m_clients.push_back(std::make_unique<LoadClient>());
}

OnlineLoad::~OnlineLoad() = default;

OnlineLoad::Figures OnlineLoad::Run() {
    Figures figures;
    m_deadline = Clock::now() + kTimeLimit;
    if (!m_master->IsRunning())
        figures.Failure = "the stand-in master server did not start";
    else if (m_clients.size() < 4)
        figures.Failure = "the load needs at least four clients";
    else if (LogInAll(figures))
        PlayAlongside(figures);
    CountLines(figures);
    CountGamePackets(figures);
    return figures;
}

void OnlineLoad::TickAll() {
    for (const auto& client : m_clients)
        client->Tick();
}

bool OnlineLoad::LogInAll(Figures& figures) {
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < m_clients.size(); ++i) {
        const std::string name = "Load" + std::to_string(i);
        m_clients[i]->Manager().Open(0);
        m_clients[i]->Manager().Connect(name.c_str(), "", m_master->Address().c_str());
    }
    for (;;) {
        TickAll();
        if (std::all_of(m_clients.begin(), m_clients.end(), [](const auto& c) { return !c->Guid().IsNull(); }))
            break;
        if (Clock::now() > m_deadline) {
            figures.Failure = "not every client logged in in time";
            return false;
        }
    }
    figures.LoginsPerSecond = static_cast<double>(m_clients.size()) / (Milliseconds(Clock::now() - start) / 1000);
    return true;
}

void OnlineLoad::SendTurn(int turn) {
    const int shooter = turn % 2;
    const uint32_t first = static_cast<uint32_t>(turn) * 3;
    // The cue orientation, the shot's keyframes (several chunks) and the turn result.
    for (const auto& [code, size] : {std::pair<uint8_t, size_t>{129, 21}, {133, 2600}, {134, 40}}) {
        std::vector<uint8_t> packet = GamePacket(code, first + static_cast<uint32_t>(m_sent[shooter].size() % 3), size);
        m_clients[shooter]->Manager().SendGameData(packet, 0, ClientOnlineManagerTnl::kTargetOpponent);
        m_sent[shooter].push_back(std::move(packet));
    }
}

bool OnlineLoad::TurnArrived(int turn) const {
    const int shooter = turn % 2;
    return m_clients[1 - shooter]->gameData.size() >= m_sent[shooter].size();
}

bool OnlineLoad::PlayAlongside(Figures& figures) {
    std::vector<Script> scripts(m_clients.size());
    for (size_t i = 2; i < m_clients.size(); ++i)
        scripts[i].partner = (i % 2 == 0 && i + 1 == m_clients.size()) ? 2 : (i ^ 1);
    std::vector<double> pageTimes, chatTimes, firstLineTimes;

    // The game of the first two: negotiation, then turns in which the shooter's packets must all
    // arrive before the other one shoots.
    enum class Game { Invite, AwaitInvitation, AwaitStart, Shoot, AwaitTurn, Done };
    Game game = Game::Invite;
    int turn = 0;
    LoadClient& inviter = *m_clients[0];
    LoadClient& invited = *m_clients[1];

    for (;;) {
        TickAll();
        bool busy = false;
        switch (game) {
            case Game::Invite: {
                GameSettings card;
                card.PlayerA = inviter.Guid();
                card.PlayerB = invited.Guid();
                card.Type = 1;
                card.Coins = 10;
                card.Points = 3;
                card.Room = 2;
                card.FirstShot = inviter.Guid();
                card.ShotTime = 30;
                invited.takeInvitations = true;
                inviter.Manager().StartNegotiation(invited.Guid());
                inviter.Manager().SendInvitation(card);
                game = Game::AwaitInvitation;
                break;
            }
            case Game::AwaitInvitation:
                if (!invited.invitations.empty()) {
                    invited.Manager().SendInvitation(invited.invitations.back().Settings);
                    game = Game::AwaitStart;
                }
                break;
            case Game::AwaitStart:
                if (!inviter.starts.empty() && !invited.starts.empty())
                    game = Game::Shoot;
                break;
            case Game::Shoot:
                SendTurn(turn);
                game = Game::AwaitTurn;
                break;
            case Game::AwaitTurn:
                if (TurnArrived(turn))
                    game = ++turn == m_turns ? Game::Done : Game::Shoot;
                break;
            case Game::Done:
                break;
        }
        busy = game != Game::Done;

        for (size_t i = 2; i < m_clients.size(); ++i) {
            Script& script = scripts[i];
            LoadClient& client = *m_clients[i];
            switch (script.step) {
                case Script::Step::Page:
                    script.pagesBefore = client.PageArrivals().size();
                    script.sentAt = Clock::now();
                    client.Manager().QueryPlayers(
                        CGuid(), 0, static_cast<uint32_t>((i * 7 + script.round * 24) % m_clients.size()), 24, 255);
                    script.step = Script::Step::AwaitPage;
                    break;
                case Script::Step::AwaitPage:
                    if (client.PageArrivals().size() <= script.pagesBefore)
                        break;
                    pageTimes.push_back(Milliseconds(client.PageArrivals().back() - script.sentAt));
                    client.Manager().SetState(script.round % 2 == 0 ? PlayerAway : PlayerReady, true);
                    script.step = Script::Step::Chat;
                    break;
                case Script::Step::Chat:
                    script.line = "line " + std::to_string(i) + "." + std::to_string(script.round);
                    script.sentAt = Clock::now();
                    client.Manager().SendChat(m_clients[script.partner]->Guid(), script.line.c_str());
                    m_lines.push_back(std::to_string(script.partner) + " " + script.line);
                    script.step = Script::Step::AwaitChat;
                    break;
                case Script::Step::AwaitChat: {
                    const auto& arrivals = m_clients[script.partner]->LineArrivals();
                    const auto found = arrivals.find(script.line);
                    if (found == arrivals.end())
                        break;
                    (script.round == 0 ? firstLineTimes : chatTimes)
                        .push_back(Milliseconds(found->second.front() - script.sentAt));
                    script.step = ++script.round == m_rounds ? Script::Step::Done : Script::Step::Page;
                    break;
                }
                case Script::Step::Done:
                    break;
            }
            busy = busy || script.step != Script::Step::Done;
        }
        if (!busy)
            break;
        if (Clock::now() > m_deadline) {
            figures.Failure = "the load did not finish in time";
            break;
        }
    }
    figures.Pages = pageTimes.size();
    figures.PageP99Ms = Percentile99(pageTimes);
    figures.ChatP99Ms = Percentile99(chatTimes);
    figures.FirstLineP99Ms = Percentile99(firstLineTimes);
    return figures.Failure.empty();
}

// Every line sent must have arrived once at its addressee, and nothing else.
void OnlineLoad::CountLines(Figures& figures) const {
    size_t arrivals = 0;
    for (const auto& client : m_clients)
        for (const auto& [text, times] : client->LineArrivals())
            arrivals += times.size();
    figures.ChatLines = m_lines.size();
    for (const std::string& entry : m_lines) {
        const size_t space = entry.find(' ');
        const LoadClient& addressee = *m_clients[std::stoul(entry.substr(0, space))];
        const auto found = addressee.LineArrivals().find(entry.substr(space + 1));
        if (found == addressee.LineArrivals().end())
            ++figures.ChatLinesLost;
        else if (found->second.size() > 1)
            figures.ChatLinesRepeated += found->second.size() - 1;
    }
    const size_t delivered = figures.ChatLines - figures.ChatLinesLost + figures.ChatLinesRepeated;
    if (arrivals > delivered)
        figures.ChatLinesRepeated += arrivals - delivered;
}

// Each player's packets must have arrived at the other whole, once and in order.
void OnlineLoad::CountGamePackets(Figures& figures) const {
    for (int side = 0; side < 2; ++side) {
        const std::vector<std::vector<uint8_t>>& sent = m_sent[side];
        const std::vector<std::vector<uint8_t>>& received = m_clients.size() > 1 ? m_clients[1 - side]->gameData : sent;
        figures.GamePackets += sent.size();
        const size_t common = std::min(sent.size(), received.size());
        for (size_t i = 0; i < common; ++i)
            figures.GamePacketsWrong += sent[i] != received[i] ? 1 : 0;
        figures.GamePacketsWrong += std::max(sent.size(), received.size()) - common;
    }
}
