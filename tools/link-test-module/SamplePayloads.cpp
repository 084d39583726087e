/*
 * Builds fixed sample payloads for the link's game codes and a text digest to compare them by.
 * Rack places the balls on a diagonal. Shot adds two keyframes after the rack. For serialises one
 * sample per code with the gamelink writers and reuses Shot for both the track and the turn
 * result. Digest turns any byte buffer into sixteen hex digits, so either side can report a
 * payload in a chat line.
 */
#include "tools/link-test-module/SamplePayloads.h"

#include "game3d/link/ShotTrack.h"
#include "game3d/play/TurnResult.h"
#include "gamelink/CameraView.h"
#include "gamelink/CueBallPosition.h"
#include "gamelink/CueOrientation.h"
#include "gamelink/GameFinish.h"
#include "gamelink/LinkMessage.h"
#include "common/ByteOrder.h"
#include "gamelink/ShotSoundTrack.h"

#include <cstdio>

ShotKeyframe SamplePayloads::Rack() {
    ShotKeyframe rack;
    rack.Balls.resize(BallCount);
    for (size_t b = 0; b < BallCount; ++b)
        rack.Balls[b].Position = rack.Balls[b].DisplayPosition = Point2D{100.0 * b, 50.0 * b};
    return rack;
}

std::vector<ShotKeyframe> SamplePayloads::Shot() {
    std::vector<ShotKeyframe> shot{Rack()};
    shot[0].Balls[0].Moving = 1;
    shot[0].Balls[0].Velocity = Point2D{1.5, 0.25};
    // Each keyframe starts as a copy of the one before, so ball 0 keeps its velocity in hit and
    // ball 1 keeps its velocity in drop unless overwritten.
    ShotKeyframe hit = shot[0];
    hit.Time = 0.5;
    hit.Balls[0].Position = Point2D{40.0, 10.0};
    hit.Balls[0].Spin[0] = 2.0;
    hit.Balls[1].Moving = 1;
    hit.Balls[1].Velocity = Point2D{0.75, -0.5};
    ShotKeyframe drop = hit;
    drop.Time = 0.25;
    drop.Balls[0].Moving = 0;
    drop.Balls[1].Moving = 0;
    drop.Balls[1].Pocketed = 1;
    shot.push_back(hit);
    shot.push_back(drop);
    return shot;
}

std::vector<uint8_t> SamplePayloads::For(uint32_t code) {
    std::vector<uint8_t> bytes;
    switch (code) {
        case LinkCueOrientation:
            CueOrientation{0.0f, 0.5f, 0.0f, 0.75f, 12.5f, 30.0f, -400.0f}.Write(bytes);
            break;
        case LinkCueBallPosition:
            CueBallPosition{-120.5, 633.25}.Write(bytes);
            break;
        case LinkCueStrike:
            WriteBytes(0.625f, bytes, 0);
            break;
        case LinkShotSounds:
            ShotSoundTrack::Write({{0x0B}, {}, {0x7C, 0x78}}, bytes);
            break;
        case LinkShotTrack:
            WriteShotTrack(Shot(), bytes);
            break;
        case LinkTurnResult: {
            TurnResultState state;
            // The turn result carries the balls as they stand in the last keyframe of Shot, with
            // ball 1 pocketed.
            state.Balls = Shot().back().Balls;
            state.Players[0].Target = 2;
            state.Players[0].Pocketed = {1};
            state.Players[1].Target = 3;
            state.CurrentPlayer = 0;
            state.Placement = 1;
            state.Outcome = 1;
            state.RulesState = {9, 8, 7};
            WriteTurnResult(state, bytes);
            break;
        }
        case LinkChat:
            // The chat payload includes its terminating zero byte, so its digest covers six bytes.
            bytes = {'h', 'e', 'l', 'l', 'o', 0};
            break;
        case LinkGameOver:
            // The buffer is sized first because WriteLink writes through a raw pointer into
            // existing storage.
            bytes.resize(GameFinish::LinkSize);
            GameFinish{true, EndPlayed, 0, 0}.WriteLink(bytes.data());
            break;
        case LinkCameraView:
            CameraView{10.0f, 1500.0f, -2000.0f}.Write(bytes);
            break;
        // Codes with no case here, such as the time-up code, give an empty payload.
        default:
            break;
    }
    return bytes;
}

std::string SamplePayloads::Digest(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3ull;
    char text[17];
    // The format pads to sixteen hex digits, which with the terminator fill the seventeen-byte
    // buffer exactly.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
