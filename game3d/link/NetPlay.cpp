/*
 * Links the module to the lobby client through a window class and shared-memory name derived from
 * the command-line link identifier, then carries messages both ways as copied-data window
 * messages. Outgoing messages queue in m_outgoing and go out one at a time through m_inFlight;
 * each must be answered with LinkAck before the next is started. Fast-repeating codes pass through
 * the hold-back first, and messages that must come after them flush it. WindowProc acknowledges
 * incoming messages and copies them into m_received, and Update pumps them to the game once each
 * payload is checked to read whole.
 */
#include "game3d/link/NetPlay.h"

#include "game3d/link/ShotTrack.h"
#include "game3d/play/TurnResult.h"
#include "game3d/sound/SoundRecorder.h"
#include "gamelink/ChatPayload.h"
#include "gamelink/GameFinish.h"
#include "common/ByteOrder.h"
#include "gamelink/ShotSoundTrack.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"
#include "platform/sys/SharedMemory.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t StrikeVolumeSize = 4;

// There is no log file: what the module drops for not reading whole goes to the standard error.
void ReportRejected(uint32_t code, size_t size) {
    std::fprintf(stderr, "link: dropped message %u of %zu bytes that does not read whole\n", code, size);
}

// Parses into a throwaway state seeded with the current keyframe's balls, so the check leaves the
// game untouched; the game then receives the payload unchanged.
bool ReadsWholeTurnResult(const std::vector<uint8_t>& payload, const ShotKeyframe& current) {
    TurnResultState scratch;
    scratch.Balls = current.Balls;
    return ReadTurnResult(payload, scratch, false);
}

}  // namespace

bool NetPlay::Connect(InitialData& out) {
    const std::vector<std::string> arguments = sys::Process::GetCommandLineArguments();
    if (arguments.size() < 2 || arguments[1].size() > MaxLinkIdBytes)
        return false;
    m_className = LinkWindowClass(arguments[1]);
    m_memoryName = LinkSharedMemoryName(arguments[1]);
    // The lobby's window is looked up before CreateLinkWindow creates the module's own window
    // under the same class name.
    m_lobbyWindow = win::MessageWindow::Find(m_className, {});
    if (m_lobbyWindow.IsNull() || !CopyStartupRecord(out) || !CreateLinkWindow())
        return false;
    // Only a non-practice mode counts as online; offline, Update does nothing but deliver queued
    // messages.
    m_online = out.PlayMode != PlayModePractice;
    return true;
}

// A block shorter than the record is refused rather than read past its end.
bool NetPlay::CopyStartupRecord(InitialData& out) const {
    sys::SharedMemory block;
    if (!block.OpenReadOnly(m_memoryName) || block.Size() < sizeof(InitialData))
        return false;
    std::memcpy(&out, block.Data(), sizeof(InitialData));
    return true;
}

bool NetPlay::CreateLinkWindow() {
    // The callback captures nothing, so it reaches the link through the singleton instance.
    return m_ownWindow.Create(m_className, [](uint32_t message, uint64_t wParam, const win::CopyData* data) {
        return Instance().WindowProc(message, wParam, data);
    });
}

bool NetPlay::Send(const LinkMessage& message) {
    if (m_lobbyWindow.IsNull())
        return false;
    if (m_outgoing.size() >= MaxOutgoing) {
        std::fprintf(stderr, "link: dropped message %u, the lobby client takes none\n", message.code);
        return false;
    }
    // The bytes are copied because callers such as SendCueStrike and SendGameOver pass local
    // buffers that end with the call. hasData keeps a null payload apart from an empty one, so
    // Deliver passes null again.
    Outgoing outgoing;
    outgoing.code = message.code;
    outgoing.hasData = message.data != nullptr;
    if (outgoing.hasData) {
        const auto* bytes = static_cast<const uint8_t*>(message.data);
        outgoing.bytes.assign(bytes, bytes + message.size);
    }
    m_outgoing.push_back(std::move(outgoing));
    Deliver(SendWaitMs);
    return true;
}

void NetPlay::Deliver(uint32_t waitMs) {
    // The deadline and the time differences below wrap as unsigned and are read as signed, so a
    // clock that wraps during the wait still gives the right sign.
    const uint32_t deadline = sys::TimeGetTime() + waitMs;
    while (!m_outgoing.empty()) {
        Outgoing& head = m_outgoing.front();
        // Only the head is ever in flight, and a new send starts only after the previous one is
        // answered, given up or cancelled, which keeps queue order.
        if (!m_inFlight.IsWaiting()) {
            const win::CopyData data{head.code, static_cast<uint32_t>(head.bytes.size()),
                                     head.hasData ? head.bytes.data() : nullptr};
            if (!m_inFlight.Start(m_lobbyWindow, win::WM_COPYDATA, 0, &data)) {
                // A send that cannot even start counts as a try and is retried at once without the
                // deadline check, so five failing starts in a row drop the message within this
                // call.
                GiveUpTry();
                continue;
            }
            head.startedAt = sys::TimeGetTime();
        }
        const int32_t left = static_cast<int32_t>(deadline - sys::TimeGetTime());
        intptr_t result = 0;
        // Waits only for the time left before the deadline; the Deliver(0) from Update merely
        // checks whether the answer has come.
        const auto state = m_inFlight.Poll(left > 0 ? static_cast<uint32_t>(left) : 0, &result);
        // Only an answer equal to LinkAck counts as delivery; any other answer falls through to
        // GiveUpTry, and the head is sent again.
        if (state == win::MessageWindow::PendingSend::State::Answered && result == static_cast<intptr_t>(LinkAck)) {
            m_outgoing.pop_front();
            continue;
        }
        if (state == win::MessageWindow::PendingSend::State::Waiting) {
            // Still within LinkSendTimeoutMs of the start, the send stays in flight and a later
            // Deliver polls it again.
            if (sys::TimeGetTime() - head.startedAt < LinkSendTimeoutMs)
                return;
            m_inFlight.Cancel();
        }
        GiveUpTry();
        if (static_cast<int32_t>(deadline - sys::TimeGetTime()) <= 0)
            return;
    }
}

void NetPlay::GiveUpTry() {
    // Counts a failed try for the head; at SendTries, the fifth, the head is dropped and the next
    // message moves up.
    if (++m_outgoing.front().tries < SendTries)
        return;
    std::fprintf(stderr, "link: gave up message %u, the lobby client does not answer\n", m_outgoing.front().code);
    m_outgoing.pop_front();
}

void NetPlay::Drain() {
    // Each message ends answered or dropped after SendTries tries, so the loop ends even when the
    // lobby never answers.
    while (!m_outgoing.empty())
        Deliver(LinkSendTimeoutMs);
}

bool NetPlay::SendCoalesced(const LinkMessage* message) {
    if (message == nullptr)
        return false;
    // A copy let out by the hold-back still queues behind unanswered messages, like any other.
    return m_holdBack.Offer(*message, sys::TimeGetTime(), [this](const LinkMessage& m) { return Send(m); });
}

void NetPlay::Flush(bool force) {
    m_holdBack.Flush(force, sys::TimeGetTime(), [this](const LinkMessage& m) { return Send(m); });
}

// Bypasses the hold-back, so copies still held of the coalesced codes may reach the lobby after
// this message.
bool NetPlay::SendNow(uint32_t code, const void* data, uint32_t size) { return Send(LinkMessage{code, size, data}); }

bool NetPlay::SendAfterFlush(uint32_t code, const void* data, uint32_t size) {
    // Held cue orientation, placement and camera view copies go first, so the lobby gets the last
    // of them before a strike, a time-up or an end of game.
    Flush(true);
    return SendNow(code, data, size);
}

// What is still held back at shutdown is dropped; what is queued goes out first.
bool NetPlay::SendClosing() {
    // The return tells whether the closing message was queued; Drain then blocks until it and
    // everything before it are answered or given up.
    const bool queued = SendNow(LinkClosing, nullptr, 0);
    Drain();
    return queued;
}

bool NetPlay::SendCueOrientation(const std::vector<uint8_t>& bytes) {
    const LinkMessage message{LinkCueOrientation, static_cast<uint32_t>(bytes.size()), bytes.data()};
    return SendCoalesced(&message);
}

bool NetPlay::SendCueBallPosition(const CueBallPosition& position) {
    std::vector<uint8_t> bytes;
    position.Write(bytes);
    const LinkMessage message{LinkCueBallPosition, static_cast<uint32_t>(bytes.size()), bytes.data()};
    return SendCoalesced(&message);
}

bool NetPlay::SendCueStrike(float volume) {
    std::vector<uint8_t> bytes;
    WriteBytes(volume, bytes, 0);
    return SendAfterFlush(LinkCueStrike, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool NetPlay::SendShotSounds(const std::vector<uint8_t>& bytes) {
    return SendNow(LinkShotSounds, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool NetPlay::SendShotTrack(const std::vector<ShotKeyframe>& keyframes) {
    std::vector<uint8_t> bytes;
    WriteShotTrack(keyframes, bytes);
    return SendNow(LinkShotTrack, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool NetPlay::SendTurnResult(const std::vector<uint8_t>& bytes) {
    return SendNow(LinkTurnResult, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool NetPlay::SendTimeUp() { return SendAfterFlush(LinkTimeUp, nullptr, 0); }

bool NetPlay::SendChat(const std::string& text) {
    std::vector<char> bytes;
    ChatPayload::WriteLine(text, bytes);
    return SendNow(LinkChat, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool NetPlay::SendGameOver(uint32_t reason, bool won) {
    uint8_t bytes[GameFinish::LinkSize];
    // Only the winner flag and the reason are set; the other two fields go out as zero.
    GameFinish{won, reason, 0, 0}.WriteLink(bytes);
    return SendAfterFlush(LinkGameOver, bytes, sizeof bytes);
}

bool NetPlay::SendCameraView(const std::vector<uint8_t>& bytes) {
    const LinkMessage message{LinkCameraView, static_cast<uint32_t>(bytes.size()), bytes.data()};
    return SendCoalesced(&message);
}

intptr_t NetPlay::WindowProc(uint32_t message, uint64_t wParam, const win::CopyData* data) {
    // A null message carrying LinkAck is answered with LinkAck without touching the queue.
    if (message == win::WM_NULL && wParam == LinkAck)
        return LinkAck;
    if (message != win::WM_COPYDATA)
        return win::MessageWindow::DefaultProcedure(message, wParam, data);
    // A full queue refuses the message, so the lobby client tries again instead of losing it.
    if (data == nullptr || m_received.size() >= MaxReceived)
        return 0;
    // dwData carries the code and cbData the size, as Deliver packs them on the sending side.
    Enqueue(LinkMessage{static_cast<uint32_t>(data->dwData), data->cbData, data->lpData});
    return LinkAck;
}

void NetPlay::Enqueue(const LinkMessage& message) {
    Received received;
    received.payload.code = message.code;
    // The claimed size is kept apart from the copied bytes, so Dispatch can tell a message that
    // claimed bytes but brought none from an empty one.
    received.size = message.size;
    received.hasData = message.data != nullptr;
    if (received.hasData) {
        const auto* bytes = static_cast<const uint8_t*>(message.data);
        received.payload.bytes.assign(bytes, bytes + message.size);
    }
    m_received.push_back(std::move(received));
}

void NetPlay::Update(double) {
    // Delivery runs first and even offline; with a zero wait it only polls.
    Deliver(0);
    if (!m_online || m_game == nullptr)
        return;
    // Unforced flushes run only while the current player is not the remote one.
    if (!m_game->IsCurrentRemote())
        Flush(false);
    // During the intro nothing is dispatched; messages pile up until MaxReceived, after which
    // WindowProc refuses them.
    if (!m_game->IsIntroPlaying())
        PumpReceived();
}

// A turn result, a chat line and an end of game never wait for the balls; a cue strike and a sound
// track let the next message (the shot track) follow in the same frame; others take a frame each.
void NetPlay::PumpReceived() {
    // Example: with a cue strike, shot sounds, a shot track and an orientation queued and the
    // balls still, the strike and sounds pass, the track is dispatched and the pump returns; the
    // orientation waits for a later frame with the balls at rest.
    while (!m_received.empty() && m_game != nullptr) {
        const uint32_t code = m_received.front().payload.code;
        if (code != LinkTurnResult && code != LinkChat && code != LinkGameOver && m_game->AreBallsMoving())
            return;
        // Popped before Dispatch, so whatever the game does in response sees the queue without it.
        const Received message = std::move(m_received.front());
        m_received.pop_front();
        Dispatch(message);
        if (code != LinkCueStrike && code != LinkShotSounds)
            return;
    }
}

void NetPlay::Dispatch(const Received& message) {
    const uint32_t code = message.payload.code;
    const auto& bytes = message.payload.bytes;
    switch (code) {
        case LinkCueOrientation:
        case LinkShotSounds:
        case LinkShotTrack:
        case LinkTurnResult:
        case LinkCameraView:
            // A payload passes when it brought data or claims no bytes; a non-zero size without
            // data is dropped.
            if (message.hasData || message.size == 0)
                DispatchPayload(message.payload);
            return;
        case LinkCueBallPosition:
            // Placement is taken only at exactly CueBallPosition::Size bytes; anything else is
            // dropped without a report.
            if (message.hasData && bytes.size() == CueBallPosition::Size)
                m_game->SetCueBallFromPeer(bytes);
            return;
        case LinkCueStrike:
            if (message.hasData && bytes.size() == StrikeVolumeSize) {
                float volume = 0.0f;
                size_t position = 0;
                ReadBytes(volume, bytes, position, 0);
                m_game->PlayCueStrike(volume);
            }
            return;
        case LinkTimeUp:
            // A time-up counts only while the remote player is the current one.
            if (m_game->IsCurrentRemote())
                m_game->OnPeerTimeUp();
            return;
        case LinkChat:
            DispatchChat(message);
            return;
        case LinkGameOver:
            DispatchGameOver(message);
            return;
        default:
            return;
    }
}

void NetPlay::DispatchPayload(const LinkPayload& payload) {
    switch (payload.code) {
        case LinkCueOrientation:
            m_game->SetRemoteOrientation(payload);
            return;
        case LinkShotSounds: {
            ShotSoundTrack::Frames frames;
            // The frames are parsed only to check the payload; the game gets the whole payload.
            if (ShotSoundTrack::Read(payload.bytes, frames)) {
                m_game->PlayShotSounds(payload);
                return;
            }
            // The shot then plays without sounds, never with those left over from the shot before.
            SoundRecorder::Instance().Clear();
            ReportRejected(payload.code, payload.bytes.size());
            return;
        }
        case LinkShotTrack: {
            std::vector<ShotKeyframe> keyframes;
            // Keyframes are read against the current keyframe, and the shot starts only when the
            // whole track reads.
            if (ReadShotTrack(payload.bytes, keyframes, m_game->CurrentKeyframe()))
                m_game->StartRemoteShot(keyframes);
            else
                ReportRejected(payload.code, payload.bytes.size());
            return;
        }
        case LinkTurnResult:
            if (ReadsWholeTurnResult(payload.bytes, m_game->CurrentKeyframe()))
                m_game->ReceiveTurnResult(payload);
            else
                ReportRejected(payload.code, payload.bytes.size());
            return;
        default:
            // Only a camera view reaches this default, because Dispatch forwards no other code
            // here.
            m_game->ApplyPeerView(payload);
            return;
    }
}

void NetPlay::DispatchChat(const Received& message) {
    std::string name, text;
    const auto* bytes = reinterpret_cast<const char*>(message.payload.bytes.data());
    // A line that does not read is dropped silently; a good one is posted as the name, a colon and
    // the text.
    if (message.hasData && ChatPayload::ReadNamed(bytes, message.payload.bytes.size(), name, text))
        m_game->PostChat(name + ": " + text);
}

// A result that does not read counts as a game terminated and not lost.
void NetPlay::DispatchGameOver(const Received& message) {
    GameFinish finish{true, EndTerminated, 0, 0};
    if (message.hasData)
        GameFinish::ReadLink(message.payload.bytes.data(), message.payload.bytes.size(), &finish);
    // EndGame receives the negation of the record's Won flag, so the default record passes
    // EndTerminated with false.
    m_game->EndGame(finish.Reason, !finish.Won);
}

void NetPlay::DestroyLinkWindow() { m_ownWindow.Destroy(); }

// Drops every received message not yet dispatched.
void NetPlay::ClearReceived() { m_received.clear(); }
