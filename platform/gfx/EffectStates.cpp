// Names compare without regard to case, as in the effect files we keep.
#include "platform/gfx/EffectStates.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace gfx {
namespace {

// Lowers byte by byte through unsigned char, which keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Keys are lower case, so lookups after Lower ignore case. A state outside these ten is reported
// as unknown.
const std::map<std::string, D3DRENDERSTATETYPE>& States() {
    static const std::map<std::string, D3DRENDERSTATETYPE> states = {
        {"zenable", D3DRS_ZENABLE},           {"zwriteenable", D3DRS_ZWRITEENABLE}, {"zfunc", D3DRS_ZFUNC},
        {"alphablendenable", D3DRS_ALPHABLENDENABLE}, {"srcblend", D3DRS_SRCBLEND}, {"destblend", D3DRS_DESTBLEND},
        {"cullmode", D3DRS_CULLMODE},         {"alphatestenable", D3DRS_ALPHATESTENABLE}, {"alpharef", D3DRS_ALPHAREF},
        {"alphafunc", D3DRS_ALPHAFUNC},
    };
    return states;
}

// One table serves every state, so any name here is accepted for any state: "CullMode = Less"
// yields the number of D3DCMP_LESS.
const std::map<std::string, DWORD>& Values() {
    static const std::map<std::string, DWORD> values = {
        {"true", 1}, {"false", 0},
        {"zero", D3DBLEND_ZERO}, {"one", D3DBLEND_ONE}, {"srccolor", D3DBLEND_SRCCOLOR}, {"invsrccolor", D3DBLEND_INVSRCCOLOR},
        {"srcalpha", D3DBLEND_SRCALPHA}, {"invsrcalpha", D3DBLEND_INVSRCALPHA}, {"destalpha", D3DBLEND_DESTALPHA},
        {"invdestalpha", D3DBLEND_INVDESTALPHA}, {"destcolor", D3DBLEND_DESTCOLOR}, {"invdestcolor", D3DBLEND_INVDESTCOLOR},
        {"none", D3DCULL_NONE}, {"cw", D3DCULL_CW}, {"ccw", D3DCULL_CCW},
        {"never", D3DCMP_NEVER}, {"less", D3DCMP_LESS}, {"equal", D3DCMP_EQUAL}, {"lessequal", D3DCMP_LESSEQUAL},
        {"greater", D3DCMP_GREATER}, {"notequal", D3DCMP_NOTEQUAL}, {"greaterequal", D3DCMP_GREATEREQUAL}, {"always", D3DCMP_ALWAYS},
    };
    return values;
}

// Tries names first, then strtoul with base 0, so "0x10" gives 16 and "010" gives 8. Empty text,
// trailing characters or a value above 32 bits fail.
bool ParseValue(const std::string& text, DWORD& value) {
    auto named = Values().find(Lower(text));
    if (named != Values().end()) {
        value = named->second;
        return true;
    }
    char* end = nullptr;
    unsigned long number = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || number > 0xFFFFFFFFul) return false;
    value = DWORD(number);
    return true;
}

} // namespace

// Accepts exactly "texture[" plus one digit plus "]", in any case. Stages therefore run 0 to 9,
// and "Texture[12]" is not a texture state.
bool IsTextureState(const EffectState& state, DWORD& stage) {
    std::string name = Lower(state.name);
    if (name.size() != 10 || name.compare(0, 8, "texture[") != 0 || name[9] != ']' || !std::isdigit(static_cast<unsigned char>(name[8])))
        return false;
    stage = DWORD(name[8] - '0');
    return true;
}

// type is set before the value is checked, so it is written even when false comes back.
bool TranslateEffectState(const EffectState& state, D3DRENDERSTATETYPE& type, DWORD& value, std::string& error) {
    auto known = States().find(Lower(state.name));
    if (known == States().end()) {
        error = "unknown render state '" + state.name + "'";
        return false;
    }
    type = known->second;
    if (ParseValue(state.value, value)) return true;
    error = "bad value '" + state.value + "' of render state '" + state.name + "'";
    return false;
}

} // namespace gfx
