// Names compare without regard to case, as in the effect files we keep.
#include "platform/gfx/detail/EffectStates.h"

#include "platform/gfx/MeshData.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

namespace gfx {
namespace {

// The maps hold lowercase keys, so every lookup lowercases first; the cast to unsigned char keeps
// tolower defined for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Only these states are accepted; any other name makes TranslateEffectState fail.
const std::map<std::string, D3DRENDERSTATETYPE>& States() {
    static const std::map<std::string, D3DRENDERSTATETYPE> states = {
        {"zenable", D3DRS_ZENABLE},
        {"zwriteenable", D3DRS_ZWRITEENABLE},
        {"zfunc", D3DRS_ZFUNC},
        {"alphablendenable", D3DRS_ALPHABLENDENABLE},
        {"srcblend", D3DRS_SRCBLEND},
        {"destblend", D3DRS_DESTBLEND},
        {"cullmode", D3DRS_CULLMODE},
        {"alphatestenable", D3DRS_ALPHATESTENABLE},
        {"alpharef", D3DRS_ALPHAREF},
        {"alphafunc", D3DRS_ALPHAFUNC},
        {"shademode", D3DRS_SHADEMODE},
        {"specularenable", D3DRS_SPECULARENABLE},
        {"lighting", D3DRS_LIGHTING},
        {"normalizenormals", D3DRS_NORMALIZENORMALS},
        {"multisampleantialias", D3DRS_MULTISAMPLEANTIALIAS},
        {"depthbias", D3DRS_DEPTHBIAS},
        {"slopescaledepthbias", D3DRS_SLOPESCALEDEPTHBIAS},
    };
    return states;
}

// One table serves every state, so any name is accepted for any state: "one" gives D3DBLEND_ONE
// and "none" D3DCULL_NONE whichever state they set.
const std::map<std::string, DWORD>& Values() {
    static const std::map<std::string, DWORD> values = {
        {"true", 1},
        {"false", 0},
        {"zero", D3DBLEND_ZERO},
        {"one", D3DBLEND_ONE},
        {"srccolor", D3DBLEND_SRCCOLOR},
        {"invsrccolor", D3DBLEND_INVSRCCOLOR},
        {"srcalpha", D3DBLEND_SRCALPHA},
        {"invsrcalpha", D3DBLEND_INVSRCALPHA},
        {"destalpha", D3DBLEND_DESTALPHA},
        {"invdestalpha", D3DBLEND_INVDESTALPHA},
        {"destcolor", D3DBLEND_DESTCOLOR},
        {"invdestcolor", D3DBLEND_INVDESTCOLOR},
        {"none", D3DCULL_NONE},
        {"cw", D3DCULL_CW},
        {"ccw", D3DCULL_CCW},
        {"never", D3DCMP_NEVER},
        {"less", D3DCMP_LESS},
        {"equal", D3DCMP_EQUAL},
        {"lessequal", D3DCMP_LESSEQUAL},
        {"greater", D3DCMP_GREATER},
        {"notequal", D3DCMP_NOTEQUAL},
        {"greaterequal", D3DCMP_GREATEREQUAL},
        {"always", D3DCMP_ALWAYS},
        {"flat", D3DSHADE_FLAT},
        {"gouraud", D3DSHADE_GOURAUD},
    };
    return values;
}

// A name from the table wins; otherwise the text is read as a number in base 0, so "16", "0x10"
// and "020" all give 16.
bool ParseValue(const std::string& text, DWORD& value) {
    auto named = Values().find(Lower(text));
    if (named != Values().end()) {
        value = named->second;
        return true;
    }
    char* end = nullptr;
    unsigned long number = std::strtoul(text.c_str(), &end, 0);
    // The whole text must be a number and fit in 32 bits, which matters where unsigned long is 64
    // bits; an empty value fails.
    if (text.empty() || *end != '\0' || number > 0xFFFFFFFFul)
        return false;
    value = DWORD(number);
    return true;
}

// The depth biases are floats; the state keeps their bits.
bool ParseFloatBits(const std::string& text, DWORD& value) {
    char* end = nullptr;
    float number = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        return false;
    // The float's bits are copied, not converted: "0.5" is kept as 0x3F000000.
    std::memcpy(&value, &number, sizeof value);
    return true;
}

// Returns 0 for a name not in the table, which IsFvfState then tries as a number.
DWORD FvfBit(const std::string& name) {
    static const std::map<std::string, DWORD> bits = {
        {"xyz", D3DFVF_XYZ},         {"xyzrhw", D3DFVF_XYZRHW}, {"normal", D3DFVF_NORMAL},
        {"diffuse", D3DFVF_DIFFUSE}, {"tex1", D3DFVF_TEX1},
    };
    auto found = bits.find(Lower(name));
    return found == bits.end() ? 0 : found->second;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool IsFvfState(const EffectState& state, DWORD& fvf, std::string& error) {
    if (Lower(state.name) != "fvf")
        return false;
    fvf = 0;
    size_t start = 0;
    // Splits the value on '|' and ORs the parts, so "XYZ | Diffuse" gives D3DFVF_XYZ |
    // D3DFVF_DIFFUSE; an empty part, from an empty value or a trailing '|', is neither name nor
    // number and fails.
    while (start <= state.value.size()) {
        size_t bar = state.value.find('|', start);
        std::string part = Trim(state.value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        DWORD bit = FvfBit(part);
        if (!bit && !ParseValue(part, bit)) {
            error = "bad vertex format '" + state.value + "'";
            fvf = 0;
            // Still true, because the state was the FVF one; the caller tells failure by error,
            // which success leaves untouched.
            return true;
        }
        fvf |= bit;
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return true;
}

bool IsTextureState(const EffectState& state, DWORD& stage) {
    std::string name = Lower(state.name);
    // Accepts exactly "texture[", one digit and "]", so stages 0 to 9 only; "Texture[10]" is not a
    // texture state.
    if (name.size() != 10 || name.compare(0, 8, "texture[") != 0 || name[9] != ']' ||
        !std::isdigit(static_cast<unsigned char>(name[8])))
        return false;
    stage = DWORD(name[8] - '0');
    return true;
}

bool TranslateEffectState(const EffectState& state, D3DRENDERSTATETYPE& type, DWORD& value, std::string& error) {
    auto known = States().find(Lower(state.name));
    if (known == States().end()) {
        error = "unknown render state '" + state.name + "'";
        return false;
    }
    type = known->second;
    // The two depth biases take float text and keep its bits; every other state takes a name or an
    // integer.
    bool isFloat = type == D3DRS_DEPTHBIAS || type == D3DRS_SLOPESCALEDEPTHBIAS;
    if (isFloat ? ParseFloatBits(state.value, value) : ParseValue(state.value, value))
        return true;
    error = "bad value '" + state.value + "' of render state '" + state.name + "'";
    return false;
}

}  // namespace gfx
