// The GLSL program of one effect pass: our prelude (vertex inputs, transforms, texture stages, the
// effect's parameters as uniforms) followed by the pass's glsl blocks. Each draw uploads the
// current transforms, stages and parameter values. A draw under the alpha test uses a second program
// of the same pass, which discards the fragments the test rejects.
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
    struct Linked;
    std::string Declarations(bool fragment) const;
    bool Link(Linked& linked, const char* output, std::string& error) const;
    void UploadBuiltins(const Linked& linked, const DrawState& state, const Device& device);
    void UploadParameters(const Linked& linked);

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

    // A linked program and its uniforms' locations, looked up once after linking: by name on every draw,
    // they took a good part of the draw's time.
    struct Linked {
        uint32_t program = 0;
        int builtins[BuiltinCount] = {};
        std::vector<UsedParameter> parameters;
    };

    const ID3DXEffect& m_effect;
    const EffectSource& m_source;
    std::string m_vertexSource;
    // The fragment program after the prelude's output function.
    std::string m_fragmentBody;
    Linked m_untested;
    Linked m_tested;
    bool m_testedFailed = false;
};

}  // namespace gfx
