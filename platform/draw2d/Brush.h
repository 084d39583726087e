// What fills an area: one colour, or a gradient from a centre colour to the edges of a rectangle.
#pragma once

#include "platform/draw2d/Geometry.h"

#include <cstdint>

typedef struct _cairo cairo_t;

namespace draw2d {

class Brush {
public:
    static Brush Solid(uint32_t argb);
    // The centre colour fills the middle rectangle of focus x focus of the rectangle's size and
    // fades linearly to the surround colour at the rectangle's edges.
    static Brush RectGradient(const RectF& rect, uint32_t centre, uint32_t surround, float focusX, float focusY);
    // The colour a fraction t of the way from a to b, each channel (alpha too) on its own.
    static uint32_t Mix(uint32_t a, uint32_t b, float t);

    // Makes the brush the source of later fills.
    void Apply(cairo_t* cr) const;

private:
    Brush() = default;

    bool m_gradient = false;
    uint32_t m_colour = 0;
    uint32_t m_surround = 0;
    RectF m_rect;
    float m_focusX = 0;
    float m_focusY = 0;
};

}  // namespace draw2d
