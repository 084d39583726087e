/*
 * Passes the cue's hit point, angle, stroke speed and stroke scale to the display's indicators. It
 * also passes the new scale back, all through the Cue singleton.
 */
#include "game3d/module/ModuleCueReadings.h"

#include "game3d/cue/Cue.h"

void ModuleCueReadings::GetHitPoint(float& x, float& y) const { Cue::Instance().GetHitPoint(x, y); }

float ModuleCueReadings::GetCueAngle() const { return Cue::Instance().GetCueAngle(); }

float ModuleCueReadings::GetStrokeSpeed() const { return Cue::Instance().GetStrokeSpeed(); }

float ModuleCueReadings::GetStrokeScale() const { return Cue::Instance().GetStrokeScale(); }

void ModuleCueReadings::SetStrokeScale(float scale) { Cue::Instance().SetStrokeScale(scale); }
