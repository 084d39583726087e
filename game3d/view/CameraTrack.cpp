// Keyframe search and sampling, and one frame of the flight.
#include "game3d/view/CameraTrack.h"

#include "engine3d/render/IRenderObject.h"

#include <algorithm>

namespace {

// The float machine epsilon, which is how far past the end the clock may run and still count as
// playing.
constexpr float TimeEpsilon = 1.1920929e-07f;

// lo and hi bracket t: the last key at or before t and the one after it (equal for a single key).
template <class Key>
void Find(const std::vector<Key>& keys, float t, size_t& lo, size_t& hi) {
    // A binary search that needs a non-empty list in time order; keys are kept in the order they
    // were added. Example: times 0, 1.1, 3.4 and t = 2 end with lo 1 and hi 2.
    lo = 0;
    hi = keys.size() - 1;
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (keys[mid].time <= t)
            lo = mid;
        else
            hi = mid;
    }
}

}  // namespace

void CameraTrack::AddPositionKey(float time, const gfx::D3DXVECTOR3& position) {
    m_positionKeys.push_back({time, position});
    m_duration = std::max(m_duration, time);
}

void CameraTrack::AddAngleKey(float time, const gfx::D3DXVECTOR3& angles) {
    m_angleKeys.push_back({time, angles});
    m_duration = std::max(m_duration, time);
}

void CameraTrack::AddVisibilityKey(float time, bool visible) {
    m_visibilityKeys.push_back({time, static_cast<uint8_t>(visible ? 1 : 0)});
    m_duration = std::max(m_duration, time);
}

void CameraTrack::ClearKeys() {
    m_positionKeys.clear();
    m_angleKeys.clear();
    m_visibilityKeys.clear();
    m_duration = 0.0f;
    m_time = 0.0f;
}

bool CameraTrack::Get(const std::vector<Vec3Key>& keys, float t, gfx::D3DXVECTOR3& out) {
    if (keys.empty())
        return false;
    size_t lo = 0, hi = 0;
    Find(keys, t, lo, hi);
    // Starts from the later key, so equal times or a single key give that key's value. Keys at 1.1
    // and 3.4 with t = 2.25 blend halfway.
    out = keys[hi].value;
    float span = keys[hi].time - keys[lo].time;
    if (lo < hi && span > 0.0f)
        gfx::D3DXVec3Lerp(&out, &keys[lo].value, &keys[hi].value, (t - keys[lo].time) / span);
    return true;
}

bool CameraTrack::Get(const std::vector<FlagKey>& keys, float t, bool& out) {
    if (keys.empty())
        return false;
    size_t lo = 0, hi = 0;
    Find(keys, t, lo, hi);
    uint8_t flag = keys[hi].flag;
    float span = keys[hi].time - keys[lo].time;
    // Flags snap to the nearer key: the earlier flag holds only for the first half of the gap.
    // With keys at 3.0 and 4.0, t = 3.5 already takes the later flag.
    if (lo < hi && span > 0.0f && (t - keys[lo].time) / span < 0.5f)
        flag = keys[lo].flag;
    out = flag != 0;
    return true;
}

bool CameraTrack::Advance(float elapsedSeconds, bool anyInputHeld) {
    // While input is held, the clock sits at the end and takes no step, so Step keeps reporting
    // playing. The flight ends on the first frame with time after release.
    if (anyInputHeld) {
        m_time = m_duration;
        elapsedSeconds = 0.0f;
    }
    bool playing = Step(elapsedSeconds);
    ComputeView();
    // At the end every item is shown again, whatever the last flag key says.
    if (!playing) {
        ApplyVisibility(true);
        return false;
    }
    bool visible = true;
    Get(m_visibilityKeys, m_time, visible);
    ApplyVisibility(visible);
    return true;
}

bool CameraTrack::Step(float elapsedSeconds) {
    m_time += elapsedSeconds;
    // Example: duration 5.0 and time 4.98 plus 0.03 gives 5.01, which is no longer playing, and
    // the clock is clamped to 5.0 for the final view.
    bool playing = m_time - m_duration < TimeEpsilon;
    m_time = std::min(m_time, m_duration);
    return playing;
}

void CameraTrack::ComputeView() {
    gfx::D3DXVECTOR3 position{0.0f, 0.0f, 0.0f}, angles{0.0f, 0.0f, 0.0f};
    Get(m_positionKeys, m_time, position);
    Get(m_angleKeys, m_time, angles);
    gfx::D3DXMATRIX rotation;
    // Angle keys are (pitch, yaw, roll). Missing keys leave the eye at the origin with no
    // rotation, looking one unit along the rotated +z.
    gfx::D3DXMatrixRotationYawPitchRoll(&rotation, angles.y, angles.x, angles.z);
    gfx::D3DXVECTOR3 forwardAxis{0.0f, 0.0f, 1.0f}, upAxis{0.0f, 1.0f, 0.0f}, forward, up;
    gfx::D3DXVec3TransformCoord(&forward, &forwardAxis, &rotation);
    gfx::D3DXVec3TransformCoord(&up, &upAxis, &rotation);
    gfx::D3DXVECTOR3 target = position + forward;
    gfx::D3DXMatrixLookAtLH(&m_trackView, &position, &target, &up);
}

void CameraTrack::ApplyVisibility(bool visible) {
    for (IRenderObject* item : m_items)
        item->SetEnabled(visible);
}
