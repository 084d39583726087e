// A cell with a timed effect: a zoom about its centre from a start scale to an end scale, and a
// flash that hides the cell when its time is up. The quad is scaled only for the draw.
#pragma once

#include "engine3d/ui/UICellObject.h"

class UIEffectObject : public UICellObject {
public:
    enum Kind : uint32_t { KindNone = 0, KindZoom = 1 };

    void Render() override;

    void SetEffect(uint32_t kind, float startScale, float endScale, float duration, bool flash);
    // A flash shows the cell; a shown cell runs its effect from the start.
    void Start();
    float GetRemaining() const { return m_remaining; }

private:
    uint32_t m_kind = KindNone;
    float m_startScale = 0.0f;
    float m_endScale = 0.0f;
    float m_duration = 0.0f;
    float m_remaining = 0.0f;
    bool m_flash = false;
};
