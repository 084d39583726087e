// Our effect file format, parsed: the .fx structure (parameters with annotations, techniques with
// passes and render states) with GLSL code blocks in place of HLSL.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace gfx {

enum class EffectValueType { Void, Bool, Int, Float, String, Texture, CubeTexture };

// A parameter or an annotation: its declared type, name and value. Vectors and matrices keep their
// numbers row by row in floats.
struct EffectValue {
    EffectValueType type = EffectValueType::Void;
    std::string name;
    std::string semantic;
    int rows = 1;
    int columns = 1;
    std::vector<float> numbers;
    std::string text;
    bool hasValue = false;
    std::vector<EffectValue> annotations;
};

struct EffectState {
    std::string name;  // as written, for example "ZEnable" or "Texture[0]"
    std::string value;  // identifier, number or "<parameter>" reference, as written
};

struct EffectPass {
    std::string name;
    std::vector<EffectState> states;
    std::string vertexShader;  // names of glsl blocks
    std::string pixelShader;
};

struct EffectTechnique {
    std::string name;
    std::vector<EffectPass> passes;
};

struct EffectMacro {
    std::string name;
    std::string definition;
};

struct EffectSource {
    std::vector<EffectValue> parameters;
    std::vector<EffectTechnique> techniques;
    std::map<std::string, std::string> glsl;

    // Parses text; macros replace their names wherever they stand as identifiers outside glsl blocks.
    // False with a message naming the line on any syntax error or an unknown shader block.
    bool Parse(const std::string& text, const std::vector<EffectMacro>& macros, std::string& error);

    const EffectValue* FindParameter(const std::string& name) const;
    const EffectTechnique* FindTechnique(const std::string& name) const;
};

}  // namespace gfx
