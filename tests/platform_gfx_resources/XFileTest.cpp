// .x files written in text and compressed form read back to the same mesh, for every vertex format
// the mesh builders use; damaged files fail with a message.
#include "platform/gfx/XFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace gfx {
namespace {

// Builds a five-vertex mesh in the layout FromFvf gives for fvf, with three triangles that all use
// attribute 0. It uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in
// functions that return void.
MeshData SampleMesh(uint32_t fvf) {
    VertexLayout layout;
    EXPECT_TRUE(VertexLayout::FromFvf(fvf, layout));
    MeshData mesh;
    mesh.fvf = fvf;
    const uint32_t vertexCount = 5;
    // vertices is raw bytes, stride bytes per vertex. The round-trip tests compare it byte for
    // byte, so every float must come back with exactly the same bits.
    mesh.vertices.resize(vertexCount * layout.stride);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        uint8_t* at = &mesh.vertices[v * layout.stride];
        // Awkward values (a large offset, thirds, numbers near 1e-7) test the text form: a writer
        // that printed too few digits would change the bytes.
        float position[3] = {0.1f * float(v) - 1234.5678f, float(v * v) / 3.0f, -1e-7f * float(v + 1)};
        // The position fills the first 12 bytes of every vertex in every format. The other fields
        // are copied only when the layout gives them a non-negative offset.
        std::memcpy(at, position, 12);
        float normal[3] = {0.0f, 1.0f / float(v + 1), -0.70710677f};
        if (layout.normal >= 0)
            std::memcpy(at + layout.normal, normal, 12);
        // Each vertex gets its own colour: v = 1 gives 0x80FF4000 + 0x01010101 = 0x82004101, which
        // includes the carry out of 0xFF.
        uint32_t color = 0x80FF4000u + v * 0x01010101u;
        if (layout.diffuse >= 0)
            std::memcpy(at + layout.diffuse, &color, 4);
        float uv[2] = {float(v) / 7.0f, 1.0f - float(v) / 9.0f};
        if (layout.texture >= 0)
            std::memcpy(at + layout.texture, uv, 8);
    }
    // Nine indices make the three triangles (0,1,2), (2,1,3) and (3,4,0); attributes holds one
    // entry per triangle.
    mesh.indices = {0, 1, 2, 2, 1, 3, 3, 4, 0};
    mesh.attributes = {0, 0, 0};
    return mesh;
}

struct FormatCase {
    const char* name;
    uint32_t fvf;
};

// Parameterised by vertex format and by whether the file is written compressed.
class XFileRoundTrip : public ::testing::TestWithParam<std::tuple<FormatCase, bool>> {};

TEST_P(XFileRoundTrip, ReadsBackTheSameMesh) {
    auto [format, compressed] = GetParam();
    MeshData written = SampleMesh(format.fvf);
    std::vector<uint8_t> file = WriteXFile(written, compressed);
    // The first 16 bytes are the header, which names the text form or the zip-compressed form.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), compressed ? "xof 0303tzip0032" : "xof 0303txt 0032");
    MeshData read;
    std::string error;
    ASSERT_TRUE(ReadXFile(file, read, error)) << error;
    EXPECT_EQ(read.fvf, written.fvf);
    EXPECT_EQ(read.vertices, written.vertices);
    EXPECT_EQ(read.indices, written.indices);
    EXPECT_EQ(read.attributes, written.attributes);
}

// Four formats times text and compressed give eight cases, named for example MeshVertexText or
// BallVertexCompressed.
INSTANTIATE_TEST_SUITE_P(
    VertexFormats, XFileRoundTrip,
    ::testing::Combine(::testing::Values(FormatCase{"MeshVertex", 0x152}, FormatCase{"FlatVertex", 0x142},
                                         FormatCase{"BallVertex", 0x112}, FormatCase{"DecalVertex", 0x102}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Compressed" : "Text");
    });

TEST(XFileTest, LargeMeshSpansSeveralCompressedBlocks) {
    MeshData mesh = SampleMesh(0x152);
    VertexLayout layout;
    VertexLayout::FromFvf(mesh.fvf, layout);
    // Appends 400 copies of the first five vertices, giving 2005 vertices in all; the indices
    // still name only vertices 0 to 4.
    for (int copy = 0; copy < 400; ++copy)
        mesh.vertices.insert(mesh.vertices.end(), mesh.vertices.begin(), mesh.vertices.begin() + 5 * layout.stride);
    std::vector<uint8_t> file = WriteXFile(mesh, true);
    MeshData read;
    std::string error;
    ASSERT_TRUE(ReadXFile(file, read, error)) << error;
    EXPECT_EQ(read.vertices, mesh.vertices);
}

// The single quad face must become the triangles 0,1,2 and 0,2,3. One normal shared by all four
// corners still gives a format with normals, and the material list's one entry gives both
// triangles attribute 0. The template declaration before the frame has to be skipped.
TEST(XFileTest, HandWrittenFileWithQuadsSharedNormalsAndTemplates) {
    const char* text =
        "xof 0303txt 0032\n"
        "template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; [...] }\n"
        "Frame Root { Mesh Quad { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;\n"
        " 1; 4;0,1,2,3;;\n"
        " MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }\n"
        " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n"
        "} }\n";
    std::vector<uint8_t> bytes(text, text + std::strlen(text));
    MeshData mesh;
    std::string error;
    ASSERT_TRUE(ReadXFile(bytes, mesh, error)) << error;
    EXPECT_EQ(mesh.fvf, D3DFVF_XYZ | D3DFVF_NORMAL);
    EXPECT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{0, 0}));
}

TEST(XFileTest, DamagedFilesFailWithAMessage) {
    std::vector<uint8_t> good = WriteXFile(SampleMesh(0x152), false);
    std::vector<uint8_t> zipped = WriteXFile(SampleMesh(0x152), true);
    // Empty input, the text file cut in half, and the compressed file missing its last three
    // bytes.
    std::vector<std::vector<uint8_t>> damaged = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
        std::vector<uint8_t>(zipped.begin(), zipped.end() - 3),
    };
    // A vertex count no file could hold, faces naming vertices that do not exist, a NaN
    // coordinate, a face of two indices, a frame with no mesh, and a binary header.
    const char* texts[] = {
        "xof 0303txt 0032 Mesh { 4000000000; }",
        "xof 0303txt 0032 Mesh { 1; 0;0;0;; 1; 3;0,1,2;; }",
        "xof 0303txt 0032 Mesh { 1; 0;0;nan;; 0;; }",
        "xof 0303txt 0032 Mesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 2;0,1;; }",
        "xof 0303txt 0032 Frame { }",
        "xof 0303bin 0032 Mesh { }",
    };
    for (const char* text : texts)
        damaged.emplace_back(text, text + std::strlen(text));
    std::vector<uint8_t> badBlock = zipped;
    // Flips every bit of byte 24 of the compressed file; byte 19 is overwritten with 0x7F below.
    // Both files must be refused.
    badBlock[24] ^= 0xFF;
    damaged.push_back(badBlock);
    std::vector<uint8_t> hugeClaim = zipped;
    hugeClaim[19] = 0x7F;
    damaged.push_back(hugeClaim);
    for (size_t i = 0; i < damaged.size(); ++i) {
        MeshData mesh;
        std::string error;
        // Each case must fail, leave a message and leave no vertices in the output mesh; i names
        // the case that failed.
        EXPECT_FALSE(ReadXFile(damaged[i], mesh, error)) << i;
        EXPECT_FALSE(error.empty()) << i;
        EXPECT_EQ(mesh.VertexCount(), 0u);
    }
}

}  // namespace
}  // namespace gfx
