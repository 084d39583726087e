// Drawing steps the head-up display's pictures share: rounded panels with a brass frame, shaded
// spheres, pool and snooker ball icons, key caps and text in Liberation Sans.
#pragma once

#include "platform/draw2d/Graphics.h"

#include <cstdint>
#include <string>

namespace gui {

uint32_t WithAlpha(uint32_t rgb, uint32_t alpha);

// A dark glass panel: a vertical wash, a fine diagonal grain, a soft top sheen and a brass frame.
void Panel(draw2d::Graphics& g, const draw2d::RectF& r, float radius, uint32_t top, uint32_t bottom, uint32_t frame);
// A sunken strip (ball rows, input lines): darker than its ground with a lit lower edge.
void Trough(draw2d::Graphics& g, const draw2d::RectF& r, float radius);

// A lit sphere of the colour, anti-aliased, shaded per pixel. With a band, a white ball whose middle
// band has the colour (a striped pool ball).
void Sphere(draw2d::Graphics& g, float cx, float cy, float radius, uint32_t colour, bool band = false);
// The pool ball of the number (1 to 15), with its number on a white spot.
void PoolBall(draw2d::Graphics& g, float cx, float cy, float radius, int number);
uint32_t PoolBallColour(int number);

void Text(draw2d::Graphics& g, const std::string& text, const draw2d::RectF& box, float size, bool bold, uint32_t argb,
          draw2d::TextAlign align = draw2d::TextAlign::Center);
// Text with a dark outline one pixel wide, for lettering over the scene.
void OutlinedText(draw2d::Graphics& g, const std::string& text, const draw2d::RectF& box, float size, uint32_t argb,
                  uint32_t outline);
// A keyboard key cap with its label.
void KeyCap(draw2d::Graphics& g, const draw2d::RectF& r, const std::string& label);

}  // namespace gui
