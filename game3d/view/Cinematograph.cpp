// The two intro flights and their playing.
#include "game3d/view/Cinematograph.h"

namespace {
// Only this table kind takes the pool end points; every other kind takes the other set.
constexpr uint32_t PoolTableKind = 1;
}

IntroTrack Cinematograph::ChooseTrack(uint32_t currentPlayerIndex, bool watched) {
    // Track A plays only for a player index other than 1 who is not watched. Index 0 unwatched
    // gives A; index 1 or any watched start gives B.
    return currentPlayerIndex != 1 && !watched ? IntroTrackA : IntroTrackB;
}

bool Cinematograph::StartIntro(uint32_t currentPlayerIndex, bool watched, uint32_t tableKind) {
    // Keys are cleared first so the two flights never mix; the track's items stay.
    m_track.ClearKeys();
    bool pool = tableKind == PoolTableKind;
    if (ChooseTrack(currentPlayerIndex, watched) == IntroTrackA)
        FillTrackA(pool);
    else
        FillTrackB(pool);
    m_state = Playing;
    return true;
}

void Cinematograph::FillTrackA(bool pool) {
    // Holds still for 1.1 s, moves until 3.4 s, rises 100 in the next 0.1 s and settles at 5.0 s,
    // the flight's duration. Items stay hidden until 3.5 s, halfway between the flag keys at 3.0
    // and 4.0.
    m_track.AddPositionKey(0.0f, {-1326.1453f, 586.511f, 15852.525f});
    m_track.AddPositionKey(1.1f, {-1326.1453f, 586.511f, 15852.525f});
    m_track.AddPositionKey(3.4f, {875.478f, 586.511f, 5500.0f});
    m_track.AddPositionKey(3.5f, {875.478f, 686.511f, 5400.0f});
    m_track.AddPositionKey(4.0f, {825.478f, 686.511f, 4779.204f});
    m_track.AddPositionKey(5.0f, {pool ? 787.4f : 838.2f, 386.5f, pool ? 3035.5f : 3500.0f});
    m_track.AddAngleKey(0.0f, {-0.001f, 2.849f, 0.0f});
    m_track.AddAngleKey(1.1f, {-0.001f, 2.849f, 0.0f});
    m_track.AddAngleKey(3.4f, {0.0497f, 3.1627f, 0.0f});
    m_track.AddAngleKey(3.5f, {0.06f, 3.158f, 0.0f});
    m_track.AddAngleKey(4.0f, {0.1f, 3.15f, 0.0f});
    m_track.AddAngleKey(5.0f, {0.209f, 3.1415f, 0.0f});
    m_track.AddVisibilityKey(0.0f, false);
    m_track.AddVisibilityKey(3.0f, false);
    m_track.AddVisibilityKey(4.0f, true);
    m_track.AddVisibilityKey(5.0f, true);
}

void Cinematograph::FillTrackB(bool pool) {
    // Ends at 5.2 s. The angle keys turn at 3.9 s while the position turns at 3.8 s. Items appear
    // from 3.25 s, halfway between the flag keys at 3.0 and 3.5.
    m_track.AddPositionKey(0.0f, {-1326.1453f, 586.511f, 15852.525f});
    m_track.AddPositionKey(1.1f, {-1326.1453f, 586.511f, 15852.525f});
    m_track.AddPositionKey(2.4f, {pool ? -1075.0f : -1175.0f, 586.511f, 5500.0f});
    m_track.AddPositionKey(2.5f, {pool ? -1075.0f : -1175.0f, 770.0f, 5400.0f});
    m_track.AddPositionKey(3.8f, {pool ? -700.0f : -800.0f, 770.0f, -1000.0f});
    m_track.AddPositionKey(5.2f, {pool ? 787.5f : 838.2f, 770.0f, -1700.0f});
    m_track.AddAngleKey(0.0f, {-0.001f, 2.849f, 0.0f});
    m_track.AddAngleKey(1.1f, {-0.001f, 2.849f, 0.0f});
    m_track.AddAngleKey(2.4f, {0.05f, 2.6f, 0.0f});
    m_track.AddAngleKey(2.5f, {0.05f, 2.6f, 0.0f});
    m_track.AddAngleKey(3.9f, {0.1f, 1.5f, 0.0f});
    m_track.AddAngleKey(5.2f, {0.2f, 0.0f, 0.0f});
    m_track.AddVisibilityKey(0.0f, false);
    m_track.AddVisibilityKey(3.0f, false);
    m_track.AddVisibilityKey(3.5f, true);
}

void Cinematograph::Update(double elapsedSeconds, bool anyInputHeld) {
    if (m_state != Playing)
        return;
    if (m_track.Advance(static_cast<float>(elapsedSeconds), anyInputHeld))
        return;
    // Idle is set before the turn callback, so GetView already reports no view during that call.
    m_state = Idle;
    if (m_startTurn)
        m_startTurn();
}

bool Cinematograph::GetView(gfx::D3DXMATRIX* out) const {
    if (m_state != Playing)
        return false;
    // A null out only asks whether a flight is playing.
    if (out)
        *out = m_track.View();
    return true;
}
