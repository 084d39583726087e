/*
 * Plays the game side of the module-side link test. Each callback the link calls reports what
 * arrived as a chat line, mostly the Digest of the raw bytes, so the lobby can compare it with its
 * own SamplePayloads. Chat lines starting with the command prefix go to Obey instead. Obey sends
 * samples back through m_link or sets m_remoteOnTurn or m_quit. m_quit is only read through Quit.
 */
#include "tools/link-test-module/TestGame.h"

#include "game3d/link/ShotTrack.h"
#include "gamelink/CueBallPosition.h"
#include "gamelink/GameFinish.h"
#include "platform/sys/Clock.h"
#include "tools/link-test-module/SamplePayloads.h"

#include <cstdio>

namespace {

// The lobby's test names itself so; its lines are commands.
constexpr const char* CommandPrefix = "test: ";

}  // namespace

// No method here changes m_current, so CurrentKeyframe always returns the rack.
TestGame::TestGame(NetPlay& link) : m_link(link), m_current(SamplePayloads::Rack()) {}

void TestGame::Report(uint32_t code, const std::string& what) {
    m_link.SendChat("got " + std::to_string(code) + " " + what);
}

void TestGame::SetRemoteOrientation(const LinkPayload& payload) {
    Report(payload.code, SamplePayloads::Digest(payload.bytes));
}

void TestGame::SetCueBallFromPeer(const std::vector<uint8_t>& position) {
    Report(LinkCueBallPosition, SamplePayloads::Digest(position));
}

// Only a float arrives, so it is reported as text with three decimals; the sample 0.625 reads
// "0.625".
void TestGame::PlayCueStrike(float volume) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", volume);
    Report(LinkCueStrike, text);
}

void TestGame::PlayShotSounds(const LinkPayload& payload) {
    Report(payload.code, SamplePayloads::Digest(payload.bytes));
}

// The decoded keyframes are written back into a track and digested, so the lobby can check that
// decoding and re-encoding reproduce what it sent; the count comes first, "3 <digest>" for the
// sample shot.
void TestGame::StartRemoteShot(std::vector<ShotKeyframe>& keyframes) {
    std::vector<uint8_t> rewritten;
    WriteShotTrack(keyframes, rewritten);
    Report(LinkShotTrack, std::to_string(keyframes.size()) + " " + SamplePayloads::Digest(rewritten));
}

void TestGame::ReceiveTurnResult(const LinkPayload& payload) {
    Report(payload.code, SamplePayloads::Digest(payload.bytes));
}

void TestGame::OnPeerTimeUp() { Report(LinkTimeUp, "time up"); }

void TestGame::PostChat(const std::string& line) {
    // rfind from position 0 can only match at the start, so this tests for the prefix; every other
    // line, plain chat included, is reported back.
    if (line.rfind(CommandPrefix, 0) == 0)
        Obey(line.substr(std::string(CommandPrefix).size()));
    else
        Report(LinkChat, line);
}

void TestGame::EndGame(uint32_t reason, bool lost) {
    Report(LinkGameOver, std::to_string(reason) + (lost ? " lost" : " won"));
}

void TestGame::ApplyPeerView(const LinkPayload& payload) {
    Report(payload.code, SamplePayloads::Digest(payload.bytes));
}

// A command matching none of these is ignored without any reply.
void TestGame::Obey(const std::string& command) {
    if (command == "send every code")
        SendEveryCode();
    else if (command == "send shot")
        SendShot();
    else if (command == "send game won")
        m_link.SendGameOver(EndPlayed, true);
    else if (command == "remote on turn")
        m_remoteOnTurn = true;
    else if (command == "close")
        m_quit = true;
    else if (command == "close while you send")
        CloseWhileLobbySends();
}

void TestGame::SendEveryCode() {
    // Besides the game codes, sends a message with code 100 and three bytes and an empty
    // LinkUnused message; the last chat line tells the lobby the sequence is over.
    m_link.Send(LinkMessage{100, 3, "abc"});
    m_link.SendCueOrientation(SamplePayloads::For(LinkCueOrientation));
    CueBallPosition position;
    // The sample bytes are read back into a CueBallPosition because SendCueBallPosition takes the
    // struct, not bytes.
    position.Read(SamplePayloads::For(LinkCueBallPosition));
    m_link.SendCueBallPosition(position);
    m_link.SendCueStrike(0.625f);
    m_link.SendShotSounds(SamplePayloads::For(LinkShotSounds));
    m_link.SendShotTrack(SamplePayloads::Shot());
    m_link.SendTurnResult(SamplePayloads::For(LinkTurnResult));
    m_link.SendTimeUp();
    m_link.SendChat("hello");
    m_link.Send(LinkMessage{LinkUnused, 0, nullptr});
    m_link.SendCameraView(SamplePayloads::For(LinkCameraView));
    m_link.SendGameOver(EndPlayed, true);
    m_link.SendChat("sent every code");
}

void TestGame::SendShot() {
    m_link.SendShotTrack(SamplePayloads::Shot());
    m_link.SendTurnResult(SamplePayloads::For(LinkTurnResult));
}

// The lobby sends again right after this command; give that send time to start, so that the closing
// message reaches the lobby while it waits for its send to be answered.
void TestGame::CloseWhileLobbySends() {
    sys::SleepMs(300);
    m_quit = true;
}
