// A keyframed camera flight: eye positions and view angles interpolated linearly, and room objects
// shown or hidden by flag keys. Filled by Cinematograph; its items belong to the render tree.
#pragma once

#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class IRenderObject;

struct Vec3Key {
    float time = 0.0f;
    gfx::D3DXVECTOR3 value;
};

struct FlagKey {
    float time = 0.0f;
    uint8_t flag = 0;
};

class CameraTrack {
public:
    void AddItem(IRenderObject* item) { m_items.push_back(item); }
    void AddPositionKey(float time, const gfx::D3DXVECTOR3& position);
    // angles: (pitch, yaw, roll)
    void AddAngleKey(float time, const gfx::D3DXVECTOR3& angles);
    void AddVisibilityKey(float time, bool visible);
    // Drops every key (not the items) for a new flight.
    void ClearKeys();

    // One frame; a held key or button jumps to the end and stays there while held. False once ended.
    bool Advance(float elapsedSeconds, bool anyInputHeld);

    float Duration() const { return m_duration; }
    float Time() const { return m_time; }
    const gfx::D3DXMATRIX& View() const { return m_trackView; }

    // Empty lists give false and leave out alone.
    static bool Get(const std::vector<Vec3Key>& keys, float t, gfx::D3DXVECTOR3& out);
    static bool Get(const std::vector<FlagKey>& keys, float t, bool& out);

private:
    bool Step(float elapsedSeconds);
    void ComputeView();
    void ApplyVisibility(bool visible);

    float m_duration = 0.0f;
    float m_time = 0.0f;
    std::vector<Vec3Key> m_positionKeys;
    std::vector<Vec3Key> m_angleKeys;
    std::vector<FlagKey> m_visibilityKeys;
    std::vector<IRenderObject*> m_items;
    gfx::D3DXMATRIX m_trackView;
};
