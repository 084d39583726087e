#include "engine3d/ui/UIEffectObject.h"

#include "engine3d/render/GlobalTimer.h"

#include <cmath>

void UIEffectObject::SetEffect(uint32_t kind, float startScale, float endScale, float duration, bool flash) {
    kind_ = kind;
    startScale_ = startScale;
    endScale_ = endScale;
    duration_ = duration;
    flash_ = flash;
}

void UIEffectObject::Start() {
    if (flash_) enabled_ = true;
    if (enabled_) remaining_ = duration_;
}

void UIEffectObject::Render() {
    if (!enabled_ || (width_ == 0 && height_ == 0)) {
        remaining_ = 0.0f;
        return;
    }
    if (kind_ == KindNone || remaining_ <= 0.0f) {
        DrawCell();
        return;
    }
    const std::array<ScreenVertex, 4> kept = quad_;
    remaining_ -= float(GlobalTimer::Instance().elapsedTime);
    if (remaining_ >= 0.0f) {
        const float t = duration_ > 0.0f ? remaining_ / duration_ : 0.0f;
        const float scale = (1.0f - t) * endScale_ + t * startScale_;
        if (kind_ == KindZoom) {
            const float cx = float(x_ + int32_t(std::trunc(float(width_) * 0.5f)));
            const float cy = float(y_ + int32_t(std::trunc(float(height_) * 0.5f)));
            for (ScreenVertex& vertex : quad_) {
                vertex.x = cx + (vertex.x - cx) * scale;
                vertex.y = cy + (vertex.y - cy) * scale;
            }
        }
    } else {
        remaining_ = 0.0f;
        if (flash_) enabled_ = false;
    }
    DrawCell();
    quad_ = kept;
}
