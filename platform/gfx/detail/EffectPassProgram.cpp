/*
 * Builds and runs the GLSL program of one effect pass. Build makes the vertex source from a
 * prelude, uniform declarations for the effect's parameters and the pass's vertex block. It keeps
 * the fragment side without its output function. Link then compiles that side with either the
 * plain or the alpha-testing output function and caches every uniform location. Use, called per
 * draw, picks the program the alpha state needs, linking the alpha-testing one on first demand,
 * then uploads the device's transforms, viewport and render states and the effect's current
 * parameter values. Build must run before Use, since Use falls back to the untested program Build
 * linked.
 */
#include "platform/gfx/detail/EffectPassProgram.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/detail/GlContext.h"
#include "platform/gfx/detail/GlProgram.h"
#include "platform/gfx/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace gfx {
namespace {

// Texture parameters take units from twice kTextureStages upward; a texture parameter that would
// need a unit past kLastUnit is left unbound.
constexpr GLint kFirstParameterUnit = 2 * kTextureStages;
constexpr GLint kLastUnit = 15;

// Attribute locations 0 to 4 fix where each vertex input is read from; the pass's vertex block
// follows this text and the declarations, and may call gfx_Transform or read any of these
// uniforms.
const char kVertexPrelude[] = R"(#version 330 core
layout(location = 0) in vec3 gfx_Position;
layout(location = 1) in vec3 gfx_Normal;
layout(location = 2) in vec4 gfx_Color;
layout(location = 3) in vec2 gfx_TexCoord;
uniform mat4 gfx_World;
uniform mat4 gfx_View;
uniform mat4 gfx_Projection;
uniform mat4 gfx_WorldViewProjection;
layout(location = 4) in float gfx_Rhw;
uniform mat4 gfx_TextureMatrix1;
// Where the camera stands in the world: the view's inverse, worked out once per draw rather than per vertex.
uniform vec3 gfx_Eye;
uniform bool gfx_ScreenVertices;
uniform vec4 gfx_Viewport;
uniform bool gfx_Lighting;
uniform bool gfx_NormalizeNormals;
uniform bool gfx_SpecularEnable;
uniform bool gfx_FlatShading;
// Screen vertices are pixels of the viewport (y downward) with depth and reciprocal w, drawn as they
// stand. Matrices arrive row by row, so the transposed product below is the row-vector product v * M.
vec4 gfx_Transform(vec3 position) {
    if (gfx_ScreenVertices) {
        vec2 ndc = vec2((position.x - gfx_Viewport.x) / gfx_Viewport.z * 2.0 - 1.0, 1.0 - (position.y - gfx_Viewport.y) / gfx_Viewport.w * 2.0);
        float w = gfx_Rhw > 0.0 ? 1.0 / gfx_Rhw : 1.0;
        return vec4(ndc * w, position.z * w, w);
    }
    return gfx_WorldViewProjection * vec4(position, 1.0);
}
)";

// Put ahead of the output function in every fragment program, so pass blocks can sample the first
// two stages and read gfx_Eye, which shares its name and value with the vertex stage.
const char kFragmentPrelude[] = R"(#version 330 core
out vec4 gfx_FragColor;
uniform vec3 gfx_Eye;
uniform sampler2D gfx_Texture0;
uniform sampler2D gfx_Texture1;
uniform samplerCube gfx_CubeTexture1;
uniform bool gfx_HasTexture0;
uniform bool gfx_HasTexture1;
)";

// Without the alpha test a pass writes what it computed. A discard anywhere in a program, even one a
// uniform never takes, makes the software rasteriser shade a fragment before it can learn that the depth
// test hides it: the room behind the table would be lit and textured in full every frame.
const char kOutputUntested[] = R"(
void gfx_Output(vec4 colour) { gfx_FragColor = colour; }
)";

// gfx_AlphaFunc holds a D3DCMP value: 1 never passes, 2 to 7 compare against gfx_AlphaRef, and
// D3DCMP_ALWAYS falls through to pass; a rejected fragment is discarded and writes neither colour
// nor depth.
const char kOutputTested[] = R"(
uniform int gfx_AlphaFunc;
uniform float gfx_AlphaRef;
bool gfx_AlphaPasses(float a) {
    if (gfx_AlphaFunc == 1) return false;
    if (gfx_AlphaFunc == 2) return a < gfx_AlphaRef;
    if (gfx_AlphaFunc == 3) return a == gfx_AlphaRef;
    if (gfx_AlphaFunc == 4) return a <= gfx_AlphaRef;
    if (gfx_AlphaFunc == 5) return a > gfx_AlphaRef;
    if (gfx_AlphaFunc == 6) return a != gfx_AlphaRef;
    if (gfx_AlphaFunc == 7) return a >= gfx_AlphaRef;
    return true;
}
void gfx_Output(vec4 colour) {
    if (!gfx_AlphaPasses(colour.a)) discard;
    gfx_FragColor = colour;
}
)";

// Used when a pass names no vertex shader: it transforms the position and hands the colour and
// first texture coordinate to the fragment stage.
const char kDefaultVertex[] = R"(
out vec4 colour;
out vec2 uv;
void main() { gl_Position = gfx_Transform(gfx_Position); colour = gfx_Color; uv = gfx_TexCoord; }
)";

// Modulates the vertex colour by stage 0's texture when one is set, else draws the colour alone,
// always through gfx_Output so the alpha test still applies.
const char kDefaultFragment[] = R"(
in vec4 colour;
in vec2 uv;
void main() { gfx_Output(gfx_HasTexture0 ? colour * texture(gfx_Texture0, uv) : colour); }
)";

// An empty result means the parameter is not declared in that stage, so samplers appear only in
// the fragment stage; a float of 4 rows and 4 columns becomes mat4, one column gives float, and 1
// row of 3 columns gives vec3.
std::string GlslType(const EffectValue& value, bool fragment) {
    switch (value.type) {
        case EffectValueType::Bool:
            return "bool";
        case EffectValueType::Int:
            return "int";
        case EffectValueType::Texture:
            return fragment ? "sampler2D" : "";
        case EffectValueType::CubeTexture:
            return fragment ? "samplerCube" : "";
        case EffectValueType::Float:
            if (value.rows == 4 && value.columns == 4)
                return "mat4";
            if (value.rows == 3 && value.columns == 3)
                return "mat3";
            return value.columns == 1 ? "float" : "vec" + std::to_string(value.columns);
        default:
            return "";
    }
}

// A location of -1 means the program does not use the uniform; the matrix goes up untransposed,
// row by row, as the prelude expects.
void UploadMatrix(GLint location, const D3DXMATRIX& matrix) {
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, &matrix.m[0][0]);
}

}  // namespace

// GL names can only be deleted with a context current; without one the programs are left as they
// are.
EffectPassProgram::~EffectPassProgram() {
    if (!GlContextCurrent())
        return;
    for (const Linked* linked : {&m_untested, &m_tested})
        if (linked->program)
            glDeleteProgram(linked->program);
}

// One line per parameter the stage can declare, such as "uniform vec4 tint;\n"; Link later looks
// up the same names.
std::string EffectPassProgram::Declarations(bool fragment) const {
    std::string text;
    for (const EffectValue& parameter : m_source.parameters) {
        std::string type = GlslType(parameter, fragment);
        if (!type.empty())
            text += "uniform " + type + " " + parameter.name + ";\n";
    }
    return text;
}

bool EffectPassProgram::Build(const EffectPass& pass, std::string& error) {
    // at() throws std::out_of_range when the pass names a block the source lacks.
    const std::string vertex = pass.vertexShader.empty() ? kDefaultVertex : m_source.glsl.at(pass.vertexShader);
    const std::string fragment = pass.pixelShader.empty() ? kDefaultFragment : m_source.glsl.at(pass.pixelShader);
    m_vertexSource = kVertexPrelude + Declarations(false) + "#line 1\n" + vertex;
    // The fragment prelude and output function are added in Link, so the tested and untested
    // programs share this body.
    m_fragmentBody = Declarations(true) + "#line 1\n" + fragment;
    // Only the untested program is linked here; Use links the tested one when a draw first needs
    // it.
    return Link(m_untested, kOutputUntested, error);
}

bool EffectPassProgram::Link(Linked& linked, const char* output, std::string& error) const {
    linked.program = LinkGlProgram(m_vertexSource, kFragmentPrelude + std::string(output) + m_fragmentBody, error);
    if (!linked.program)
        return false;
    static constexpr const char* kBuiltinNames[BuiltinCount] = {
        "gfx_World",          "gfx_View",        "gfx_Projection",       "gfx_WorldViewProjection",
        "gfx_TextureMatrix1", "gfx_Eye",         "gfx_Texture0",         "gfx_Texture1",
        "gfx_CubeTexture1",   "gfx_HasTexture0", "gfx_HasTexture1",      "gfx_ScreenVertices",
        "gfx_Viewport",       "gfx_Lighting",    "gfx_NormalizeNormals", "gfx_SpecularEnable",
        "gfx_FlatShading",    "gfx_AlphaFunc",   "gfx_AlphaRef"};
    // A built-in the program does not use gets -1, which glUniform calls ignore, so UploadBuiltins
    // sets them all unchecked; the untested program never has gfx_AlphaFunc or gfx_AlphaRef.
    for (int builtin = 0; builtin < BuiltinCount; ++builtin)
        linked.builtins[builtin] = glGetUniformLocation(linked.program, kBuiltinNames[builtin]);
    linked.parameters.clear();
    // Only parameters with a location are kept, with their index into m_source.parameters, so
    // uploads skip unused ones without a lookup by name.
    for (size_t index = 0; index < m_source.parameters.size(); ++index) {
        const int location = glGetUniformLocation(linked.program, m_source.parameters[index].name.c_str());
        if (location >= 0)
            linked.parameters.push_back({index, location});
    }
    return true;
}

void EffectPassProgram::Use(const DrawState& state, const Device& device) {
    // An alpha test set to D3DCMP_ALWAYS passes every fragment, so such a draw takes the untested
    // program and its discard-free shading.
    const bool alphaTest =
        state.GetRenderState(D3DRS_ALPHATESTENABLE) != 0 && state.GetRenderState(D3DRS_ALPHAFUNC) != D3DCMP_ALWAYS;
    // The tested program is linked on the first draw that needs it. It differs from the untested one
    // only in its output function, so it cannot fail where that one linked; if it did, the pass still
    // draws, untested.
    if (alphaTest && !m_tested.program && !m_testedFailed) {
        std::string error;
        // m_testedFailed stops a failing link from being retried on every draw.
        m_testedFailed = !Link(m_tested, kOutputTested, error);
    }
    // Without a linked tested program, a draw under the alpha test falls back to the untested one.
    const Linked& linked = alphaTest && m_tested.program ? m_tested : m_untested;
    glUseProgram(linked.program);
    UploadBuiltins(linked, state, device);
    UploadParameters(linked);
}

void EffectPassProgram::UploadBuiltins(const Linked& linked, const DrawState& state, const Device& device) {
    const int* builtins = linked.builtins;
    D3DXMATRIX world, view, projection;
    device.GetTransform(D3DTS_WORLD, &world);
    device.GetTransform(D3DTS_VIEW, &view);
    device.GetTransform(D3DTS_PROJECTION, &projection);
    UploadMatrix(builtins[World], world);
    UploadMatrix(builtins[View], view);
    UploadMatrix(builtins[Projection], projection);
    // Row-vector order: a point is moved by v * W * V * P, world first and projection last.
    UploadMatrix(builtins[WorldViewProjection], world * view * projection);
    UploadMatrix(builtins[TextureMatrix1], state.GetTextureTransform(D3DTS_TEXTURE1));
    const GLint eyeLocation = builtins[Eye];
    D3DXMATRIX viewInverse;
    // The inverted view's fourth row is its translation, the camera's place in the world; a view
    // that cannot be inverted leaves gfx_Eye as it was.
    if (eyeLocation >= 0 && D3DXMatrixInverse(&viewInverse, nullptr, &view))
        glUniform3f(eyeLocation, viewInverse.m[3][0], viewInverse.m[3][1], viewInverse.m[3][2]);
    // Samplers name texture units, not textures: the stage samplers point at the units StageUnit
    // gives stages 0 and 1, the cube sampler at stage 1's cube unit.
    glUniform1i(builtins[Texture0], GLint(StageUnit(0, false)));
    glUniform1i(builtins[Texture1], GLint(StageUnit(1, false)));
    glUniform1i(builtins[CubeTexture1], GLint(StageUnit(1, true)));
    glUniform1i(builtins[HasTexture0], state.GetTexture(0) != nullptr);
    glUniform1i(builtins[HasTexture1], state.GetTexture(1) != nullptr);
    D3DVIEWPORT9 viewport;
    device.GetViewport(&viewport);
    glUniform1i(builtins[ScreenVertices], state.DrawsScreenVertices());
    // Width and height are held at least 1 because gfx_Transform divides by them; a 0 by 0
    // viewport uploads as 1 by 1.
    glUniform4f(builtins[Viewport], float(viewport.X), float(viewport.Y), float(std::max<DWORD>(viewport.Width, 1)),
                float(std::max<DWORD>(viewport.Height, 1)));
    glUniform1i(builtins[Lighting], state.GetRenderState(D3DRS_LIGHTING) != 0);
    glUniform1i(builtins[NormalizeNormals], state.GetRenderState(D3DRS_NORMALIZENORMALS) != 0);
    glUniform1i(builtins[SpecularEnable], state.GetRenderState(D3DRS_SPECULARENABLE) != 0);
    glUniform1i(builtins[FlatShading], state.GetRenderState(D3DRS_SHADEMODE) == D3DSHADE_FLAT);
    bool alphaTest = state.GetRenderState(D3DRS_ALPHATESTENABLE) != 0;
    // With the test off, D3DCMP_ALWAYS is sent so gfx_AlphaPasses lets every fragment through.
    glUniform1i(builtins[AlphaFunc], alphaTest ? GLint(state.GetRenderState(D3DRS_ALPHAFUNC)) : GLint(D3DCMP_ALWAYS));
    // The reference keeps its low byte as a fraction of 255: a reference of 128 becomes about
    // 0.502, compared with the fragment's alpha in 0 to 1.
    glUniform1f(builtins[AlphaRef], float(state.GetRenderState(D3DRS_ALPHAREF) & 0xFF) / 255.0f);
}

void EffectPassProgram::UploadParameters(const Linked& linked) {
    // Units go out in parameter order and advance only for textures, so the first texture
    // parameter gets kFirstParameterUnit and each later one the next unit.
    GLint unit = kFirstParameterUnit;
    for (const UsedParameter& used : linked.parameters) {
        const EffectValue& parameter = m_source.parameters[used.index];
        const int location = used.location;
        if (parameter.type == EffectValueType::Texture || parameter.type == EffectValueType::CubeTexture) {
            if (unit > kLastUnit)
                continue;
            // A parameter with no texture set binds 0, leaving its unit empty.
            IDirect3DBaseTexture9* texture = m_effect.GetTexture(parameter.name.c_str());
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(parameter.type == EffectValueType::CubeTexture ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                          texture ? texture->GlName() : 0);
            glUniform1i(location, unit++);
            continue;
        }
        // Parameters without values are skipped and keep whatever the program held.
        const std::vector<float>* values = m_effect.Values(parameter.name);
        if (!values || values->empty())
            continue;
        const float* v = values->data();
        // The call follows the value count: a 4-row parameter with 16 values goes up as mat4, 4
        // values with glUniform4fv; ints and bools send their first value truncated, and any
        // unmatched count sends only the first float.
        if (parameter.type == EffectValueType::Int || parameter.type == EffectValueType::Bool)
            glUniform1i(location, GLint(v[0]));
        else if (parameter.rows == 4 && values->size() == 16)
            glUniformMatrix4fv(location, 1, GL_FALSE, v);
        else if (parameter.rows == 3 && values->size() == 9)
            glUniformMatrix3fv(location, 1, GL_FALSE, v);
        else if (values->size() == 4)
            glUniform4fv(location, 1, v);
        else if (values->size() == 3)
            glUniform3fv(location, 1, v);
        else if (values->size() == 2)
            glUniform2fv(location, 1, v);
        else
            glUniform1f(location, v[0]);
    }
    // The loop left the last texture unit it used active; unit 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace gfx
