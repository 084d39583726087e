/*
 * Runs the effect as a countdown of frame time on each draw. It scales a copy of the quad about
 * the cell's centre and restores the unscaled quad after DrawCell.
 */
#include "engine3d/ui/UIEffectObject.h"

#include "engine3d/render/GlobalTimer.h"

#include <cmath>

void UIEffectObject::SetEffect(uint32_t kind, float startScale, float endScale, float duration, bool flash) {
    m_kind = kind;
    m_startScale = startScale;
    m_endScale = endScale;
    m_duration = duration;
    m_flash = flash;
}

void UIEffectObject::Start() {
    if (m_flash)
        m_enabled = true;
    if (m_enabled)
        m_remaining = m_duration;
}

void UIEffectObject::Render() {
    if (!m_enabled || (m_width == 0 && m_height == 0)) {
        // Zeroing here stops a hidden cell's effect from carrying on when the cell is shown again
        // without Start.
        m_remaining = 0.0f;
        return;
    }
    if (m_kind == KindNone || m_remaining <= 0.0f) {
        DrawCell();
        return;
    }
    const std::array<ScreenVertex, 4> kept = m_quad;
    m_remaining -= float(GlobalTimer::Instance().elapsedTime);
    if (m_remaining >= 0.0f) {
        const float t = m_duration > 0.0f ? m_remaining / m_duration : 0.0f;
        // t falls from 1 to 0, so the scale moves from start to end: start 2, end 1, duration 0.5
        // and 0.25 left give 1.5.
        const float scale = (1.0f - t) * m_endScale + t * m_startScale;
        if (m_kind == KindZoom) {
            const float cx = float(m_x + int32_t(std::trunc(float(m_width) * 0.5f)));
            const float cy = float(m_y + int32_t(std::trunc(float(m_height) * 0.5f)));
            for (ScreenVertex& vertex : m_quad) {
                vertex.x = cx + (vertex.x - cx) * scale;
                vertex.y = cy + (vertex.y - cy) * scale;
            }
        }
    } else {
        // The frame where time runs out draws unscaled, and a flash is hidden from the next draw
        // on.
        m_remaining = 0.0f;
        if (m_flash)
            m_enabled = false;
    }
    DrawCell();
    m_quad = kept;
}
