// Our effect files: parameters with annotations, typedef'd description types through the
// "_DEFINITIONS" macro, techniques with passes, render states and glsl blocks.
#include "platform/gfx/EffectSource.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

// The macro body holds two typedefs joined by backslash-newline continuations, so that `font` and
// `mesh` parse as aliases of const int wherever `_DEFINITIONS` stands in the source.
const std::vector<EffectMacro> kDefinitions = {
    {"_DEFINITIONS", "typedef const int font;\\\n typedef const int mesh;\\\n"}};

// Declares seven parameters: four resource descriptions plus World, LightColour and UseFog. It
// also has two glsl blocks whose braces only balance once braces inside comments are ignored, and
// a technique whose second pass has no name.
const char* const kEffect = R"(
_DEFINITIONS
// resource descriptions
texture txtr_tissue < string file = "Textures/tissue.png"; int autouse = 1; int miplevels = 3; >;
textureCUBE txtr_env < string file = "Textures/env.dds"; >;
font font_arial_12 < string typeface = "Arial"; int size = 12; int weight = 2; >;
mesh RoomFloor < string file = "RoomFloor1_9ft"; >;
float4x4 World : WORLD;
float4 LightColour = { 1.0, 0.5f, -.25, 1e2 };
bool UseFog = true;

glsl TableVS {
    void main() { /* } in a comment */ gl_Position = vec4(0.0); }
}
glsl TablePS { void main() { if (true) { fragColour = vec4(1.0); } } }

technique RenderTable
{
    pass P0
    {
        ZEnable = true;
        SrcBlend = SrcAlpha;
        Texture[0] = <txtr_tissue>;
        VertexShader = TableVS;
        PixelShader = TablePS;
    }
    pass { CullMode = None; }
}
)";

TEST(EffectSourceTest, ReadsParametersAnnotationsAndTechniques) {
    EffectSource effect;
    std::string error;
    // Parse takes the source, the macro list and an error string that it fills when it returns
    // false; the error is streamed so a failure shows why.
    ASSERT_TRUE(effect.Parse(kEffect, kDefinitions, error)) << error;
    // Seven counts only the declarations; glsl blocks and techniques are kept apart and never
    // appear in `parameters`.
    ASSERT_EQ(effect.parameters.size(), 7u);
    const EffectValue* tissue = effect.FindParameter("txtr_tissue");
    ASSERT_NE(tissue, nullptr);
    EXPECT_EQ(tissue->type, EffectValueType::Texture);
    ASSERT_EQ(tissue->annotations.size(), 3u);
    EXPECT_EQ(tissue->annotations[0].text, "Textures/tissue.png");
    // Annotations keep source order, so index 2 is `miplevels = 3`, held as a one-element float
    // list.
    EXPECT_EQ(tissue->annotations[2].numbers, std::vector<float>{3.0f});
    const EffectValue* font = effect.FindParameter("font_arial_12");
    ASSERT_NE(font, nullptr);
    // The typedef from `_DEFINITIONS` resolves `font` to its base type, so the parameter reads as
    // Int.
    EXPECT_EQ(font->type, EffectValueType::Int);
    EXPECT_EQ(effect.FindParameter("txtr_env")->type, EffectValueType::CubeTexture);
    EXPECT_EQ(effect.FindParameter("World")->semantic, "WORLD");
    EXPECT_EQ(effect.FindParameter("World")->rows, 4);
    // Covers the literal forms `0.5f` (suffix), `-.25` (no leading digit) and `1e2` (exponent,
    // 100).
    EXPECT_EQ(effect.FindParameter("LightColour")->numbers, (std::vector<float>{1.0f, 0.5f, -0.25f, 100.0f}));
    // A bool is stored as a number, true becoming 1.0.
    EXPECT_EQ(effect.FindParameter("UseFog")->numbers, std::vector<float>{1.0f});

    const EffectTechnique* table = effect.FindTechnique("RenderTable");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->passes.size(), 2u);
    const EffectPass& pass = table->passes[0];
    EXPECT_EQ(pass.vertexShader, "TableVS");
    EXPECT_EQ(pass.pixelShader, "TablePS");
    // VertexShader and PixelShader go to their own fields, so only ZEnable, SrcBlend and
    // Texture[0] remain as states, in source order.
    ASSERT_EQ(pass.states.size(), 3u);
    EXPECT_EQ(pass.states[1].name, "SrcBlend");
    EXPECT_EQ(pass.states[1].value, "SrcAlpha");
    EXPECT_EQ(pass.states[2].name, "Texture[0]");
    // A bracketed reference is kept as its raw text, brackets included.
    EXPECT_EQ(pass.states[2].value, "<txtr_tissue>");
    // The `}` inside the block comment must not end TableVS, and TablePS's nested if-braces must
    // not end it early.
    EXPECT_NE(effect.glsl.at("TableVS").find("/* } in a comment */ gl_Position"), std::string::npos);
    EXPECT_NE(effect.glsl.at("TablePS").find("fragColour = vec4(1.0); }"), std::string::npos);
    EXPECT_EQ(effect.FindTechnique("Missing"), nullptr);
}

TEST(EffectSourceTest, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"font f < int size = 12; >;", "unknown type 'font'"},
        {"\n\ntexture t < string file = 3; >;", "line 3"},
        {"float4 c = {1, 2};", "wrong count"},
        {"technique T { pass { VertexShader = Nowhere; } }", "unknown glsl block 'Nowhere'"},
        {"glsl Open { void main() {", "closing brace"},
        {"texture t < string file = \"unterminated; >;", "closing quote"},
        {"/* never closed", "comment"},
        {"technique T { pass { ZEnable = ; } }", "bad value"},
    };
    for (const Case& c : cases) {
        EffectSource effect;
        std::string error;
        // Empty definitions here, so `font` in the first case is an unknown type rather than an
        // alias.
        EXPECT_FALSE(effect.Parse(c.text, {}, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
        // A failed Parse keeps no parameters.
        EXPECT_TRUE(effect.parameters.empty());
    }
}

}  // namespace
}  // namespace gfx
