// The opening camera flight of every game: into the room through a flat wall, to rest behind one end
// of the table. Plays from the first frame; its end starts the first turn.
#pragma once

#include "common/Singleton.h"
#include "game3d/view/CameraTrack.h"

#include <cstdint>
#include <functional>

// Track A: player A breaks in a game that is not watched; track B otherwise.
enum IntroTrack : uint32_t {
    IntroTrackA = 0,
    IntroTrackB = 1,
};

class Cinematograph : public Singleton<Cinematograph> {
public:
    ~Cinematograph() override = default;

    static IntroTrack ChooseTrack(uint32_t currentPlayerIndex, bool watched);

    // Called when the flight ends; the module's start-up hands in the game's first turn.
    void SetTurnStarter(std::function<void()> startTurn) { m_startTurn = std::move(startTurn); }
    // tableKind 1: the 9-foot pool table; any other: the snooker table.
    bool StartIntro(uint32_t currentPlayerIndex, bool watched, uint32_t tableKind);
    // anyInputHeld: any bit of the input's key state.
    void Update(double elapsedSeconds, bool anyInputHeld);
    bool GetView(gfx::D3DXMATRIX* out) const;
    bool IsPlaying() const { return m_state == Playing; }
    CameraTrack& Track() { return m_track; }

protected:
    Cinematograph() = default;

private:
    enum State : uint32_t { Idle = 0, Playing = 1 };

    void FillTrackA(bool poolTable);
    void FillTrackB(bool poolTable);

    State m_state = Idle;
    CameraTrack m_track;
    std::function<void()> m_startTurn;
};
