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
    float GetRemaining() const { return remaining_; }

private:
    uint32_t kind_ = KindNone;
    float startScale_ = 0.0f;
    float endScale_ = 0.0f;
    float duration_ = 0.0f;
    float remaining_ = 0.0f;
    bool flash_ = false;
};
