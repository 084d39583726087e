// Effect files: parameters with annotations, techniques with passes, states and shader blocks.
#include "fuzz/FuzzTarget.h"
#include "platform/gfx/EffectSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

// Every input is parsed as effect text, with a definition named _DEFINITIONS whose text typedefs
// font and mesh as const int. The parse result and the error text are ignored, so only crashes and
// sanitizer findings count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    gfx::EffectSource source;
    std::string error;
    source.Parse(text, {{"_DEFINITIONS", "typedef const int font;\\\n typedef const int mesh;\\\n"}}, error);
    return 0;
}

// The installation's effect files and their fragments, and a small one with every kind of declaration.
void WriteFuzzSeeds(FuzzSeeds& seeds) {
    // PV_SOURCE_DIR is a macro naming the source tree; every .fx file anywhere below its data
    // folder becomes a seed.
    const std::filesystem::path folder = std::filesystem::path(PV_SOURCE_DIR) / "data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".fx")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string name = entry.path().lexically_relative(folder).string();
        // Slashes become underscores so that a nested path turns into one flat file name when the
        // corpus is written; "shaders/table.fx", for example, becomes "shaders_table.fx".
        std::replace(name.begin(), name.end(), '/', '_');
        seeds.emplace_back(name,
                           std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // Covers annotated textures, a cube texture, a font, a mesh, a matrix, a vector with mixed
    // float spellings, a bool, two glsl blocks, and a technique with a named and an unnamed pass.
    const std::string small = R"(_DEFINITIONS
texture txtr_tissue < string file = "Textures/tissue.png"; int autouse = 1; int miplevels = 3; >;
textureCUBE txtr_env < string file = "Textures/env.dds"; >;
font font_arial_12 < string typeface = "Arial"; int size = 12; int weight = 2; >;
mesh RoomFloor < string file = "RoomFloor1_9ft"; >;
float4x4 World : WORLD;
float4 LightColour = { 1.0, 0.5f, -.25, 1e2 };
bool UseFog = true;
glsl TableVS { void main() { gl_Position = vec4(0.0); } }
glsl TablePS { void main() { if (true) { fragColour = vec4(1.0); } } }
technique RenderTable
{
    pass P0 { ZEnable = true; SrcBlend = SrcAlpha; Texture[0] = <txtr_tissue>; VertexShader = TableVS; PixelShader = TablePS; }
    pass { CullMode = None; }
}
)";
    seeds.emplace_back("small.fx", std::vector<uint8_t>(small.begin(), small.end()));
}
