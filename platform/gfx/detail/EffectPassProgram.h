// The GLSL program of one effect pass: our prelude (vertex inputs, transforms, texture stages, the
// effect's parameters as uniforms) followed by the pass's glsl blocks. Each draw uploads the
// current transforms, stages and parameter values.
#pragma once

#include "platform/gfx/DrawState.h"
#include "platform/gfx/EffectSource.h"

#include <string>
#include <vector>

namespace gfx {

class ID3DXEffect;

class EffectPassProgram : public DrawProgram {
public:
    EffectPassProgram(const ID3DXEffect& effect, const EffectSource& source) : m_effect(effect), m_source(source) {}
    ~EffectPassProgram();
    EffectPassProgram(const EffectPassProgram&) = delete;
    EffectPassProgram& operator=(const EffectPassProgram&) = delete;

    // A pass without shaders draws with the built-in textured, coloured program.
    bool Build(const EffectPass& pass, std::string& error);
    void Use(const DrawState& state, const Device& device) override;

private:
    std::string Declarations(bool fragment) const;
    void UploadBuiltins(const DrawState& state, const Device& device);
    void UploadParameters();
    void FindLocations();

    // The prelude's uniforms.
    enum Builtin {
        World,
        View,
        Projection,
        WorldViewProjection,
        TextureMatrix1,
        Eye,
        Texture0,
        Texture1,
        CubeTexture1,
        HasTexture0,
        HasTexture1,
        ScreenVertices,
        Viewport,
        Lighting,
        NormalizeNormals,
        SpecularEnable,
        FlatShading,
        AlphaFunc,
        AlphaRef,
        BuiltinCount
    };
    // A parameter of the effect that the program uses: its index in the source's list and its location.
    struct UsedParameter {
        size_t index;
        int location;
    };

    const ID3DXEffect& m_effect;
    const EffectSource& m_source;
    uint32_t m_program = 0;
    // Looked up once after linking: by name on every draw, they took a good part of the draw's time.
    int m_builtins[BuiltinCount] = {};
    std::vector<UsedParameter> m_parameters;
};

}  // namespace gfx
