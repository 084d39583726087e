// Link messages between the lobby client and the 3D module, received at both ends: the module's link
// paces them and hands their payloads to the game, the lobby's hands them to the online manager.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game3d/link/NetPlay.h"
#include "gamelink/CameraView.h"
#include "gamelink/CueBallPosition.h"
#include "gamelink/CueOrientation.h"
#include "online/module/NetDirector.h"
#include "tools/link-test-module/SamplePayloads.h"

namespace {

// The game as far as it reads what the link hands it.
struct ReadingGame : NetPlayGame {
    // The turn and motion answers follow each message's flag bits. The payload overrides run the
    // real readers so that their bounds get exercised, and the other overrides drop what they get.
    bool IsCurrentRemote() const override { return remoteOnTurn; }
    bool AreBallsMoving() const override { return moving; }
    bool IsIntroPlaying() const override { return false; }
    const ShotKeyframe& CurrentKeyframe() const override { return current; }
    void SetRemoteOrientation(const LinkPayload& payload) override { CueOrientation{}.Read(payload.bytes); }
    void SetCueBallFromPeer(const std::vector<uint8_t>& position) override { CueBallPosition{}.Read(position); }
    void PlayCueStrike(float) override {}
    void PlayShotSounds(const LinkPayload&) override {}
    // A shot handed over must keep the ball count of the current rack in every keyframe.
    void StartRemoteShot(std::vector<ShotKeyframe>& keyframes) override {
        for (const ShotKeyframe& keyframe : keyframes)
            FUZZ_CHECK(keyframe.Balls.size() == current.Balls.size());
    }
    void ReceiveTurnResult(const LinkPayload&) override {}
    void OnPeerTimeUp() override {}
    void PostChat(const std::string&) override {}
    void EndGame(uint32_t, bool) override {}
    void ApplyPeerView(const LinkPayload& payload) override { CameraView{}.Read(payload.bytes); }

    bool remoteOnTurn = true;
    bool moving = false;
    ShotKeyframe current = SamplePayloads::Rack();
};

struct ReadingHandler : NetDirectorHandler {
    void SendChat(const std::string&) override {}
    void FinishGame(const GameFinish&) override {}
    void KeepTurnResult(const ModuleMessagePacket&) override {}
    // Only codes above 128 may be forwarded as game data.
    void SendGameData(const ModuleMessagePacket& packet) override { FUZZ_CHECK(packet.Code() > 128); }
    void On3DModuleClosed(bool) override {}
    void On3DModuleChat(const std::string&) override {}
};

// Input: messages of one code byte, a flag byte (bit 0: no data pointer; bit 1: balls moving; bit 2:
// the remote player on turn), a 2-byte little-endian size, then the payload.
void Run(const uint8_t* data, size_t size) {
    // The game and handler are static so that the pointers held by the two singletons stay valid
    // across inputs. They are set again on every input.
    static ReadingGame game;
    static ReadingHandler handler;
    NetPlay& module = NetPlay::Instance();
    NetDirector& lobby = NetDirector::Instance();
    module.SetGame(&game);
    lobby.SetHandler(&handler);
    size_t at = 0;
    // Each message needs a 4-byte header. The bytes 0x85 0x04 0x10 0x00 give code 133, flags 4
    // (remote player on turn, data present) and a size of 16.
    while (at + 4 <= size) {
        const uint32_t code = data[at];
        const uint8_t flags = data[at + 1];
        size_t length = data[at + 2] | size_t(data[at + 3]) << 8;
        at += 4;
        // The size is clamped to the bytes left, so the payload never points past the input, and
        // the size both ends see is the clamped one.
        length = std::min(length, size - at);
        // With bit 0 set, a null data pointer goes with a possibly non-zero size, so both ends
        // meet a message whose data is absent.
        const void* payload = (flags & 1) ? nullptr : data + at;
        game.moving = flags & 2;
        game.remoteOnTurn = flags & 4;
        const uint32_t declared = static_cast<uint32_t>(length);
        module.Enqueue(LinkMessage{code, declared, payload});
        module.PumpReceived();
        // Except for a closing message, the lobby end must acknowledge every code with LinkAck,
        // known or not.
        if (code != LinkClosing) {
            const win::CopyData copy{code, declared, payload};
            FUZZ_CHECK(lobby.OnLinkMessage(win::WM_COPYDATA, 0, &copy) == static_cast<intptr_t>(LinkAck));
        }
        at += length;
    }
    // After the input the balls are reported still and the module is pumped 16 more times, so that
    // queued messages get handled. Whatever remains is then cleared so the next input starts from
    // an empty queue.
    game.moving = false;
    for (int frame = 0; frame < 16; ++frame)
        module.PumpReceived();
    module.ClearReceived();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run(data, size);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    std::vector<uint8_t> all;
    // There is one seed per game code, each with flags 4 and its sample payload, plus one holding
    // all of them in a row.
    for (uint32_t code = FirstGameCode; code <= LastGameCode; ++code) {
        const std::vector<uint8_t> payload = SamplePayloads::For(code);
        std::vector<uint8_t> message{static_cast<uint8_t>(code), 4, static_cast<uint8_t>(payload.size()),
                                     static_cast<uint8_t>(payload.size() >> 8)};
        message.insert(message.end(), payload.begin(), payload.end());
        seeds.emplace_back("code" + std::to_string(code), message);
        all.insert(all.end(), message.begin(), message.end());
    }
    seeds.emplace_back("every_code", all);
}
