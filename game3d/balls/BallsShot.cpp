// The shot of the ball set: the strike, the simulation of every step at once, its playback frame by
// frame (own or received from the opponent), and the balls falling into the pockets meanwhile.
#include "game3d/balls/Balls.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/BallsHost.h"
#include "game3d/physics/Physics.h"
#include "game3d/physics/SimulateShot.h"
#include "game3d/sound/SoundEvent.h"
#include "game3d/sound/SoundRecorder.h"
#include "gamelink/CueBallPosition.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using gfx::D3DXVECTOR3;

namespace {

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v) {
    D3DXVECTOR3 out;
    gfx::D3DXVec3Normalize(&out, &v);
    return out;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 out;
    gfx::D3DXVec3Cross(&out, &a, &b);
    return out;
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Turns NaN and infinite spin values into 0 before they reach the ball state.
double FiniteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// Clears velocity and all three spin values but leaves position and orientation.
void Rest(BallState& ball) {
    ball.Velocity = {};
    std::fill(std::begin(ball.Spin), std::end(ball.Spin), 0.0);
}

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    const gfx::D3DXQUATERNION qa(a.x, a.y, a.z, a.w), qb(b.x, b.y, b.z, b.w);
    gfx::D3DXQUATERNION out;
    gfx::D3DXQuaternionMultiply(&out, &qa, &qb);
    return {out.x, out.y, out.z, out.w};
}

}  // namespace

// Returns false without changing anything while the remote player is current or there are no
// balls.
bool Balls::TakeShot(const D3DXVECTOR3& T, const D3DXVECTOR3& D, float S) {
    if ((m_host && m_host->IsCurrentRemote()) || m_keyframes[0].Balls.empty())
        return false;
    const bool online = m_host && m_host->IsOnline();
    // Maps strength to a sound volume: S/9000 clamped to 0.00001..1, so S=4500 gives 0.5. The same
    // volume goes to the peer.
    const float volume = std::clamp(S / 9000.0f, 0.00001f, 1.0f);
    if (m_host)
        m_host->PlaySound(SoundHitCueBall, volume);
    if (online)
        m_host->SendCueStrike(volume);

    BallState& cue = m_keyframes[0].Balls[0];
    const float r = static_cast<float>(TableGeometry::Instance().BallRadius);
    const float rm = r * 0.001f;
    // The cue ball centre in 3D: table X, height r, and table Y as z.
    const D3DXVECTOR3 C(static_cast<float>(cue.DisplayPosition.X), r, static_cast<float>(cue.DisplayPosition.Y));
    // N1 is the travel direction, from a point 1450 units back along D from T toward the ball
    // centre.
    const D3DXVECTOR3 N1 = Normalised(C - (T - D * 1450.0f));
    const D3DXVECTOR3 N2 = Normalised(C - T);
    // For a hit through the centre the cross product is zero and stays zero: no spin.
    const D3DXVECTOR3 N3 = Normalised(Cross(D, N2));
    const D3DXVECTOR3 X = Cross(D, N3);
    // h is the tip offset from the centre line along X, in ball radii, since the 0.001 factors
    // cancel through rm = r·0.001.
    const float h = Dot(T - C, X) * 0.001f / rm;
    // With h=0 the divisor is 4/3, so S=4000 gives v = 8/(4/3) = 6. Larger offsets lower v, and
    // the result is clamped to 0.001..12.
    const float v = std::clamp(2.0f * (S / 1000.0f) / (2.5f * h * h + 1.3333334f), 0.001f, 12.0f);
    const float w = std::clamp(v * 2.5f * h / rm, 0.0f, 300.0f);
    const D3DXVECTOR3 N4 = Normalised(D3DXVECTOR3(D.x, 0.0f, D.z));
    // b is the share of the spin axis N3 across the horizontal aim direction N4.
    float b = Dot(N3, D3DXVECTOR3(N4.z, 0.0f, -N4.x));
    // A negative b is scaled by a factor that grows with the cue's steepness. With D.y=0 it is
    // about √(1−0.9·0.997) ≈ 0.32; with |D.y|=1 it is 1.
    if (b < 0.0f)
        b *= std::sqrt(1.0f - 0.9f * std::sin(1.5f) + 0.9f * std::sin(std::fabs(1.5f * D.y)));

    const Point2D velocity{static_cast<double>(N1.x * v), static_cast<double>(N1.z * v)};
    // A non-finite or zero velocity counts as no shot.
    if (!std::isfinite(velocity.X) || !std::isfinite(velocity.Y) || (velocity.X == 0.0 && velocity.Y == 0.0)) {
        // No shot: the player goes on, and the stopped clock runs again so that a time-up stays possible.
        if (m_host)
            m_host->ResumeAfterNoShot();
        return false;
    }
    cue.Velocity = velocity;
    cue.Spin[SpinForward] = FiniteOr0(b * w);
    cue.Spin[SpinSide] = FiniteOr0(-w * 0.2f * std::fabs(D.y) * Dot(N3, N4));
    cue.Spin[SpinVertical] = FiniteOr0(-w * 0.4f * N3.y);

    // Time 0 marks the start of the first segment before SimulateShot extends the track from
    // keyframe 0.
    m_keyframes[0].Time = 0.0;
    cue.Moving = 1;
    cue.Position = cue.DisplayPosition;
    SimulateShot(Physics::Instance(), m_keyframes, m_report);
    SoundRecorder& recorder = SoundRecorder::Instance();
    recorder.Compress(false);
    // Online play sends the compressed sound record and the same keyframe track that Update will
    // play here.
    if (online) {
        std::vector<uint8_t> sounds;
        recorder.Serialize(sounds);
        m_host->SendShotSounds(sounds);
        m_host->SendShotTrack(m_keyframes);
    }
    if (m_host) {
        m_host->UpdateIndicator(kShotIndicator);
        m_host->RestartFrameClock();
    }
    m_playing = true;
    return true;
}

// Smooths frame time over a window of up to 2n+2 samples, where n is the rounded frame rate. A
// sorted copy drops the lowest and highest tenth and averages the rest. With 20 samples k=2 and
// the middle 16 are averaged; below 10 samples nothing is dropped. Only one oldest sample goes per
// call, so a shrinking window shrinks one frame at a time. kept is at least 1 because a sample is
// pushed first.
double Balls::SmoothFrameTime(double elapsed) {
    m_frameTimes.push_back(elapsed);
    const double fps = m_host ? m_host->FramesPerSecond() : 0.0;
    const size_t n = static_cast<size_t>(std::max(0.0, std::floor(fps + 0.5)));
    if (m_frameTimes.size() > 2 * n + 2)
        m_frameTimes.erase(m_frameTimes.begin());
    m_sortedTimes.assign(m_frameTimes.begin(), m_frameTimes.end());
    std::sort(m_sortedTimes.begin(), m_sortedTimes.end());
    const size_t k = m_sortedTimes.size() / 10;
    const size_t kept = m_sortedTimes.size() - 2 * k;
    return std::accumulate(m_sortedTimes.begin() + static_cast<std::ptrdiff_t>(k),
                           m_sortedTimes.end() - static_cast<std::ptrdiff_t>(k), 0.0) /
           static_cast<double>(kept);
}

// Moving balls are shown where Physics puts them t seconds into the current segment, from the
// keyframe state and its StopTime; resting balls show the keyframe state as it is.
void Balls::DisplayAt(BallState& ball, double t) const {
    if (!ball.Moving) {
        ball.DisplayPosition = ball.Position;
        ball.DisplayOrientation = ball.Orientation;
        return;
    }
    Physics& physics = Physics::Instance();
    const BallState at = physics.AdvanceBall(ball, t, physics.StopTime(ball));
    ball.DisplayPosition = at.Position;
    ball.DisplayOrientation = at.Orientation;
}

// Keyframe 0's Time is the time already played into the current segment; each later Time is the
// length of the segment ending at that keyframe.
void Balls::Update(double elapsed) {
    const double dt = SmoothFrameTime(elapsed);
    if (m_keyframes.size() >= 2) {
        double t = dt + m_keyframes[0].Time;
        const size_t m = m_keyframes.size() - 1;
        size_t i = 0;
        // Consumes whole segments. With Times 0.02, 0.05, 0.10 and dt 0.04, t becomes 0.06, passes
        // the 0.05 segment leaving 0.01, and stops before the 0.10 one, so i=1.
        while (i < m && m_keyframes[i + 1].Time <= t) {
            t -= m_keyframes[i + 1].Time;
            ++i;
        }
        // Reaching the last keyframe shows it exactly, with no time past it.
        if (i == m)
            t = 0.0;
        if (i > 0) {
            if (m_host)
                m_host->PassShotSounds(i);
            // Drops start before the erase because StartPocketDrops reads keyframes 0 to i.
            StartPocketDrops(i);
            m_keyframes.erase(m_keyframes.begin(), m_keyframes.begin() + static_cast<std::ptrdiff_t>(i));
        }
        m_keyframes[0].Time = t;
        for (BallState& ball : m_keyframes[0].Balls)
            DisplayAt(ball, t);
        UpdatePocketDrops(dt);
    } else if (m_playing) {
        FinishPlayback(dt);
    }
    UpdateWorldMatrices();
}

// Waits until all drops have landed. On the remote player's online turn, ApplyTurnResult is
// retried each frame until it returns true. Otherwise the local report goes to OnShotFinished.
void Balls::FinishPlayback(double dt) {
    if (!m_drops.empty()) {
        UpdatePocketDrops(dt);
        return;
    }
    if (!m_host) {
        m_playing = false;
        return;
    }
    if (m_host->IsOnline() && m_host->IsCurrentRemote()) {
        if (m_host->ApplyTurnResult())
            m_playing = false;
        return;
    }
    m_playing = false;
    m_host->OnShotFinished(m_report);
}

// Takes over the received track and leaves the caller's vector empty; an empty track is ignored.
void Balls::StartRemoteShot(std::vector<ShotKeyframe>& keyframes) {
    if (keyframes.empty())
        return;
    if (m_host)
        m_host->StopClock();
    m_keyframes = std::move(keyframes);
    keyframes.clear();
    Physics& physics = Physics::Instance();
    // Walks the segments in order, so each next state is built from an already adjusted current
    // one. Pocketed or resting balls lose velocity and spin, and a resting ball carries its
    // orientation forward. A moving ball's next orientation is recomputed with Physics over the
    // segment length.
    for (size_t k = 0; k + 1 < m_keyframes.size(); ++k) {
        std::vector<BallState>& now = m_keyframes[k].Balls;
        std::vector<BallState>& next = m_keyframes[k + 1].Balls;
        for (size_t b = 0; b < now.size() && b < next.size(); ++b) {
            if (next[b].Pocketed || !next[b].Moving)
                Rest(next[b]);
            if (now[b].Pocketed) {
                Rest(now[b]);
                continue;
            }
            if (!now[b].Moving) {
                next[b].Orientation = now[b].Orientation;
                Rest(now[b]);
                now[b].DisplayOrientation = now[b].Orientation;
                next[b].DisplayOrientation = next[b].Orientation;
                continue;
            }
            const double t = m_keyframes[k + 1].Time;
            next[b].Orientation =
                t > 0.0 ? physics.AdvanceBall(now[b], t, physics.StopTime(now[b])).Orientation : now[b].Orientation;
        }
    }
    if (m_host) {
        m_host->UpdateIndicator(kShotIndicator);
        m_host->RestartFrameClock();
    }
    m_playing = true;
}

// An unreadable payload or an empty ball set is ignored. Otherwise the cue is hidden and the cue
// ball placed at the received X and Z.
void Balls::SetCueBallFromPeer(const std::vector<uint8_t>& payload) {
    CueBallPosition position;
    if (!position.Read(payload) || m_keyframes[0].Balls.empty())
        return;
    if (m_host)
        m_host->SetCueVisible(false);
    BallState& cue = m_keyframes[0].Balls[0];
    cue.Position = cue.DisplayPosition = {position.X, position.Z};
}

// count is the number of keyframes being passed. A ball gets a drop when it is on the table in
// keyframe 0 and pocketed in keyframe count.
void Balls::StartPocketDrops(size_t count) {
    if (count >= m_keyframes.size())
        return;
    const TableGeometry& g = TableGeometry::Instance();
    Physics& physics = Physics::Instance();
    const bool remote = m_host && m_host->IsCurrentRemote();
    const size_t balls = m_keyframes[0].Balls.size();
    for (uint32_t ball = 0; ball < balls; ++ball) {
        if (m_keyframes[0].Balls[ball].Pocketed || !m_keyframes[count].Balls[ball].Pocketed)
            continue;
        // j ends on the last keyframe before the ball is pocketed; the loop stops at keyframe
        // count at the latest.
        size_t j = 0;
        while (!m_keyframes[j + 1].Balls[ball].Pocketed)
            ++j;
        BallState s = m_keyframes[j].Balls[ball];
        const double t = m_keyframes[j + 1].Time;
        BallState entry = s;
        for (double& spin : entry.Spin)
            spin = FiniteOr0(spin);
        // entry is the ball's state when pocketed, advanced over that segment. A zero velocity
        // there falls back to the velocity at the segment start.
        if (s.Moving && t > 0.0)
            entry = physics.AdvanceBall(s, t, physics.StopTime(s));
        if (entry.Velocity.X == 0.0 && entry.Velocity.Y == 0.0)
            entry.Velocity = s.Velocity;

        Point2D centre = m_keyframes[j + 1].Balls[ball].Position;
        // On the remote side, the drop centre is the pocket nearest the entry point instead of the
        // pocketed position.
        if (remote) {
            double best = INFINITY;
            for (const Point2D& pocket : g.GetPockets()) {
                const double d = std::hypot(pocket.X - entry.Position.X, pocket.Y - entry.Position.Y);
                if (d < best)
                    best = d, centre = pocket;
            }
        }
        Point2D toward{centre.X - entry.Position.X, centre.Y - entry.Position.Y};
        // If the entry point is the centre itself, the direction runs from the table centre toward
        // the pocket.
        if (toward.X == 0.0 && toward.Y == 0.0)
            toward = {centre.X - g.Centre.X, centre.Y - g.Centre.Y};
        const double length = std::hypot(toward.X, toward.Y);
        const Point2D n = length > 0.0 ? Point2D{toward.X / length, toward.Y / length} : Point2D{};
        Point2D v = entry.Velocity;
        // A velocity pointing away from the pocket has its component along n mirrored and gets 0.1
        // toward the centre. Every drop then gets another 0.1 along n, so its speed along n ends
        // up positive.
        if (v.X * (centre.X - entry.Position.X) + v.Y * (centre.Y - entry.Position.Y) < 0.0) {
            const double along = v.X * n.X + v.Y * n.Y;
            v = {v.X - 2.0 * along * n.X + 0.1 * n.X, v.Y - 2.0 * along * n.Y + 0.1 * n.Y};
        }
        v = {v.X + 0.1 * n.X, v.Y + 0.1 * n.Y};

        PocketDrop drop;
        drop.Ball = ball;
        drop.PocketCentre = centre;
        drop.Position = entry.Position;
        drop.Orientation = entry.Orientation;
        drop.Velocity = v;
        std::copy(std::begin(entry.Spin), std::end(entry.Spin), std::begin(drop.Spin));
        // The fall starts at ball-radius height, with the centre above the cloth.
        drop.StartHeight = drop.Height = static_cast<float>(g.BallRadius);
        m_drops.push_back(drop);
    }
}

void Balls::UpdatePocketDrops(double dt) {
    const TableGeometry& g = TableGeometry::Instance();
    const double R = g.BallRadius;
    // floor is the height of the ball centre when it rests in the pocket.
    const float floor = static_cast<float>(g.RailHeight + g.PocketFloorHeight + g.BallRadius - g.BedDepth);
    for (size_t i = 0; i < m_drops.size();) {
        PocketDrop& drop = m_drops[i];
        // A drop within 1 of the floor is removed before it moves, so a landed ball shows one
        // frame at floor height first.
        if (std::fabs(floor - drop.Height) < 1.0f) {
            m_drops.erase(m_drops.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        drop.Time += static_cast<float>(dt);
        // Free fall: 4900·t² is ½·9800·t², so after 0.1 s the ball has dropped 49.
        drop.Height = std::max(drop.StartHeight - 4900.0f * drop.Time * drop.Time, floor);
        // Velocity is in m/s and positions in mm, hence the factor 1000.
        drop.Position = {drop.Position.X + drop.Velocity.X * dt * 1000.0,
                         drop.Position.Y + drop.Velocity.Y * dt * 1000.0};
        const Point2D d{drop.PocketCentre.X - drop.Position.X, drop.PocketCentre.Y - drop.Position.Y};
        const double distance = std::hypot(d.X, d.Y);
        // d points to the pocket centre, so a negative dot means the ball is moving away. Past
        // radius R it is put back on the circle of radius R and its velocity is reflected, which
        // keeps it inside the pocket.
        if (distance > R && drop.Velocity.X * d.X + drop.Velocity.Y * d.Y < 0.0) {
            const Point2D u{d.X / distance, d.Y / distance};
            drop.Position = {drop.PocketCentre.X - u.X * R, drop.PocketCentre.Y - u.Y * R};
            const double along = drop.Velocity.X * u.X + drop.Velocity.Y * u.Y;
            drop.Velocity = {drop.Velocity.X - 2.0 * along * u.X, drop.Velocity.Y - 2.0 * along * u.Y};
        }
        const double speed = std::hypot(drop.Velocity.X, drop.Velocity.Y);
        const double ex = speed > 0.0 ? drop.Velocity.X / speed : 0.0, ey = speed > 0.0 ? drop.Velocity.Y / speed : 0.0;
        const double wf = drop.Spin[SpinForward], ws = drop.Spin[SpinSide], wv = drop.Spin[SpinVertical];
        const double half = dt / 2.0;
        // A small rotation over dt from the three spin rates, with forward and side spin turned
        // into table axes by the travel direction. It is normalised and composed onto the current
        // orientation.
        Quaternion q{static_cast<float>(half * (wf * ey - ws * ex)), static_cast<float>(half * wv),
                     static_cast<float>(-half * (wf * ex + ws * ey)), 1.0f};
        const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
        drop.Orientation = Multiply(drop.Orientation, q);
        ++i;
    }
}
