// How the module's link hands received messages to the game: pacing, size checks, rejection.
#include "game3d/link/NetPlay.h"

#include "gamelink/ChatPayload.h"
#include "game3d/sound/SoundRecorder.h"
#include "tools/link-test-module/SamplePayloads.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Records each game call NetPlay makes while pumping, as a short string. remoteOnTurn and moving
// are the answers the link's checks read, and CurrentKeyframe returns the sample rack.
struct RecordingGame : NetPlayGame {
    bool IsCurrentRemote() const override { return remoteOnTurn; }
    bool AreBallsMoving() const override { return moving; }
    bool IsIntroPlaying() const override { return false; }
    const ShotKeyframe& CurrentKeyframe() const override { return current; }

    void SetRemoteOrientation(const LinkPayload&) override { calls.push_back("orientation"); }
    void SetCueBallFromPeer(const Bytes&) override { calls.push_back("cue ball"); }
    // std::to_string prints six decimals, hence entries such as strike 0.625000.
    void PlayCueStrike(float volume) override { calls.push_back("strike " + std::to_string(volume)); }
    void PlayShotSounds(const LinkPayload&) override { calls.push_back("sounds"); }
    void StartRemoteShot(std::vector<ShotKeyframe>& keyframes) override {
        calls.push_back("shot " + std::to_string(keyframes.size()));
    }
    void ReceiveTurnResult(const LinkPayload&) override { calls.push_back("turn result"); }
    void OnPeerTimeUp() override { calls.push_back("time up"); }
    void PostChat(const std::string& line) override { calls.push_back("chat " + line); }
    void EndGame(uint32_t reason, bool lost) override {
        calls.push_back("end " + std::to_string(reason) + (lost ? " lost" : " won"));
    }
    void ApplyPeerView(const LinkPayload&) override { calls.push_back("view"); }

    bool remoteOnTurn = true;
    bool moving = false;
    ShotKeyframe current = SamplePayloads::Rack();
    std::vector<std::string> calls;
};

class NetPlayReceiveTest : public ::testing::Test {
protected:
    // NetPlay is one shared instance, so each test starts from an empty receive queue with this
    // game attached. TearDown detaches it so no later pump reaches a destroyed RecordingGame.
    void SetUp() override {
        Link().ClearReceived();
        Link().SetGame(&m_game);
    }
    void TearDown() override {
        Link().ClearReceived();
        Link().SetGame(nullptr);
    }
    static NetPlay& Link() { return NetPlay::Instance(); }

    void Receive(uint32_t code, const Bytes& payload) {
        Link().Enqueue(LinkMessage{code, static_cast<uint32_t>(payload.size()), payload.data()});
    }
    void Receive(uint32_t code) { Receive(code, SamplePayloads::For(code)); }
    // One frame clears the log, pumps the queue once and returns only the calls that pump made.
    std::vector<std::string> Frame() {
        m_game.calls.clear();
        Link().PumpReceived();
        return m_game.calls;
    }

    RecordingGame m_game;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(NetPlayReceiveTest, AStrikeAndASoundTrackLetTheNextMessageFollow) {
    Receive(LinkCueStrike);
    Receive(LinkShotSounds);
    Receive(LinkShotTrack);
    Receive(LinkTurnResult);
    // In one pump, the strike and the sound track let the next message through, and the shot track
    // of three keyframes ends the pump. The turn result waits for the next pump and goes even with
    // balls moving, which leaves the third pump empty.
    EXPECT_EQ(Frame(), (Calls{"strike 0.625000", "sounds", "shot 3"}));
    m_game.moving = true;
    EXPECT_EQ(Frame(), Calls{"turn result"});
    EXPECT_EQ(Frame(), Calls{});
}

TEST_F(NetPlayReceiveTest, WhileBallsMoveOnlyTurnResultsChatAndEndOfGameGetThrough) {
    m_game.moving = true;
    Bytes chat;
    std::vector<char> named;
    ChatPayload::WriteNamed("Bob", "hi", named);
    chat.assign(named.begin(), named.end());
    Receive(LinkChat, chat);
    Receive(LinkCueOrientation);
    Receive(LinkChat, chat);
    // Chat passes while balls move, but the queue is read in order: the orientation blocks and the
    // second chat line waits behind it. Once the balls stop, each of the two goes in its own pump.
    EXPECT_EQ(Frame(), Calls{"chat Bob: hi"});
    EXPECT_EQ(Frame(), Calls{}) << "the orientation waits, and the chat line behind it";
    m_game.moving = false;
    EXPECT_EQ(Frame(), Calls{"orientation"});
    EXPECT_EQ(Frame(), Calls{"chat Bob: hi"});
}

TEST_F(NetPlayReceiveTest, WrongSizesAndUnreadablePayloadsAreDropped) {
    Bytes track = SamplePayloads::For(LinkShotTrack);
    track.pop_back();
    Bytes turn = SamplePayloads::For(LinkTurnResult);
    turn.resize(10);
    // A cue-ball position of 15 or 17 bytes, a three-byte strike, a track one byte short, a turn
    // result cut to 10 bytes, malformed sounds and chat, LinkUnused and code 200 each yield no
    // game call.
    const std::vector<std::pair<uint32_t, Bytes>> dropped{{LinkCueBallPosition, Bytes(15)},
                                                          {LinkCueBallPosition, Bytes(17)},
                                                          {LinkCueStrike, Bytes(3)},
                                                          {LinkShotTrack, track},
                                                          {LinkTurnResult, turn},
                                                          {LinkShotSounds, Bytes{2, 1, 0x0B}},
                                                          {LinkChat, Bytes{'B', 0, 'h'}},
                                                          {LinkUnused, Bytes{}},
                                                          {200, Bytes{1}}};
    for (const auto& [code, payload] : dropped) {
        Receive(code, payload);
        EXPECT_EQ(Frame(), Calls{}) << code;
    }
    // A size of 28 with null data is dropped as well.
    Link().Enqueue(LinkMessage{LinkCueOrientation, 28, nullptr});
    EXPECT_EQ(Frame(), Calls{}) << "a size without data";
}

TEST_F(NetPlayReceiveTest, ARejectedSoundTrackLeavesNoSoundsOfTheShotBefore) {
    SoundRecorder& recorder = SoundRecorder::Instance();
    recorder.Clear();
    recorder.BeginFrame();
    // This sound, recorded in the current frame, must be cleared by the rejected track, leaving no
    // frames.
    recorder.Record(3, 1.0f);
    Receive(LinkShotSounds, Bytes{2, 1, 0x0B});
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_EQ(recorder.FrameCount(), 0u);
}

TEST_F(NetPlayReceiveTest, AnEndOfGameThatDoesNotReadIsATerminatedGameNotLost) {
    // Eight zero bytes do not read as an end of game, yet they still end it with reason 5, not
    // lost; the sample payload gives reason 0.
    Receive(LinkGameOver, Bytes(8));
    EXPECT_EQ(Frame(), Calls{"end 5 won"});
    Receive(LinkGameOver);
    EXPECT_EQ(Frame(), Calls{"end 0 won"});
}

TEST_F(NetPlayReceiveTest, ATimeUpCountsOnlyWhileTheRemotePlayerIsOnTurn) {
    // With the local player on turn the time-up is discarded, not held: the later pump shows only
    // the one from the second message.
    m_game.remoteOnTurn = false;
    Receive(LinkTimeUp, {});
    EXPECT_EQ(Frame(), Calls{});
    m_game.remoteOnTurn = true;
    Receive(LinkTimeUp, {});
    EXPECT_EQ(Frame(), Calls{"time up"});
}

TEST_F(NetPlayReceiveTest, TheWindowAnswersPingsAndCopiesPayloads) {
    // A WM_NULL carrying LinkAck is answered with LinkAck, and any other value is not. A
    // WM_COPYDATA without data returns 0.
    EXPECT_EQ(Link().WindowProc(win::WM_NULL, LinkAck, nullptr), static_cast<intptr_t>(LinkAck));
    EXPECT_NE(Link().WindowProc(win::WM_NULL, 1, nullptr), static_cast<intptr_t>(LinkAck));
    EXPECT_EQ(Link().WindowProc(win::WM_COPYDATA, 0, nullptr), 0);
    Bytes view = SamplePayloads::For(LinkCameraView);
    const win::CopyData data{LinkCameraView, static_cast<uint32_t>(view.size()), view.data()};
    EXPECT_EQ(Link().WindowProc(win::WM_COPYDATA, 0, &data), static_cast<intptr_t>(LinkAck));
    // Overwriting the sender's buffer after the call does not change what is delivered, so the
    // payload was copied into the queue.
    view.assign(view.size(), 0xFF);
    EXPECT_EQ(Frame(), Calls{"view"});
}

TEST_F(NetPlayReceiveTest, AFullReceiveQueueRefusesSoTheLobbyTriesAgain) {
    // Two bytes: x and its terminating zero.
    const win::CopyData chat{LinkChat, 2, "x"};
    for (size_t i = 0; i < NetPlay::MaxReceived; ++i)
        ASSERT_EQ(Link().WindowProc(win::WM_COPYDATA, 0, &chat), static_cast<intptr_t>(LinkAck)) << i;
    // After MaxReceived acknowledged messages the next one is refused with 0. One pump frees room,
    // and the same message is then acknowledged.
    EXPECT_EQ(Link().WindowProc(win::WM_COPYDATA, 0, &chat), 0) << "refused, not acknowledged";
    Frame();
    EXPECT_EQ(Link().WindowProc(win::WM_COPYDATA, 0, &chat), static_cast<intptr_t>(LinkAck)) << "room again";
}
