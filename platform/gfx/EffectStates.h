// The render states that effect passes may set, by their effect-file names and values.
#pragma once

#include "platform/gfx/DrawState.h"
#include "platform/gfx/EffectSource.h"

#include <string>

namespace gfx {

// Stage number of a "Texture[n]" state; false for any other state.
bool IsTextureState(const EffectState& state, DWORD& stage);

// False with a message for an unknown state or value.
bool TranslateEffectState(const EffectState& state, D3DRENDERSTATETYPE& type, DWORD& value, std::string& error);

} // namespace gfx
