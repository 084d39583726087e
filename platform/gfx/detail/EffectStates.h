// The render states that effect passes may set, by their effect-file names and values.
#pragma once

#include "platform/gfx/DrawState.h"
#include "platform/gfx/EffectSource.h"

#include <string>

namespace gfx {

// Stage number of a "Texture[n]" state; false for any other state.
bool IsTextureState(const EffectState& state, DWORD& stage);

// True for the "FVF" state, with its value in fvf: D3DFVF_* names joined by '|' or a number; a bad
// value leaves fvf 0 and a message in error.
bool IsFvfState(const EffectState& state, DWORD& fvf, std::string& error);

// False with a message for an unknown state or value.
bool TranslateEffectState(const EffectState& state, D3DRENDERSTATETYPE& type, DWORD& value, std::string& error);

}  // namespace gfx
