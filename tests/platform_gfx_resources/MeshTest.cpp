// Mesh operations on system-memory data: adjacency, vertex-cache optimisation, cloning between the
// vertex formats, simplification, and saving and loading .x files.
#include "GfxDeviceFixture.h"

#include "platform/gfx/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <unistd.h>

using namespace gfx;

namespace {

class MeshTest : public GfxDeviceFixture {
protected:
    // A flat grid of n x n vertices (position and texture coordinate), two triangles per cell.
    ID3DXMesh* Grid(DWORD n) {
        ID3DXMesh* mesh = nullptr;
        // (n - 1)^2 cells of two faces each over n x n vertices; each vertex is five floats
        // (position, uv), matching the stride of 5 used below.
        EXPECT_EQ(D3DXCreateMeshFVF((n - 1) * (n - 1) * 2, n * n, D3DXMESH_MANAGED, 0x102, Device(), &mesh), S_OK);
        float* v = nullptr;
        mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
        for (DWORD y = 0; y < n; ++y)
            for (DWORD x = 0; x < n; ++x) {
                float* vertex = v + (y * n + x) * 5;
                vertex[0] = float(x);
                // y is a sine-cosine height, so vertices leave the plane while x and z follow the
                // column and row.
                vertex[1] = std::sin(float(x) * 0.3f) * std::cos(float(y) * 0.2f);
                vertex[2] = float(y);
                // u = x / n, so in a 2 x 2 grid vertex 1 gets u = 0.5.
                vertex[3] = float(x) / float(n);
                vertex[4] = float(y) / float(n);
            }
        mesh->UnlockVertexBuffer();
        uint16_t* i = nullptr;
        mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
        for (DWORD y = 0; y + 1 < n; ++y)
            for (DWORD x = 0; x + 1 < n; ++x) {
                // a is the cell's top-left, b the next column, c the next row and d the diagonal.
                // For n = 3, cell 0 gives faces (0, 3, 1) and (1, 3, 4); 16-bit indices limit n *
                // n to 65536.
                uint16_t a = uint16_t(y * n + x), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
                for (uint16_t index : {a, c, b, b, c, d})
                    *i++ = index;
            }
        mesh->UnlockIndexBuffer();
        return mesh;
    }

    // The triangles as sets of corner positions, independent of vertex and face order.
    static std::multiset<std::vector<float>> Triangles(ID3DXMesh* mesh) {
        MeshData data = mesh->ToData();
        std::multiset<std::vector<float>> triangles;
        for (size_t f = 0; f < data.FaceCount(); ++f) {
            std::vector<std::vector<float>> corners;
            for (int k = 0; k < 3; ++k) {
                // The position is the first three floats of each vertex; striding by
                // GetNumBytesPerVertex lets this read any vertex format, such as the 36-byte
                // clone.
                const float* p = reinterpret_cast<const float*>(
                    &data.vertices[data.indices[f * 3 + k] * mesh->GetNumBytesPerVertex()]);
                corners.push_back({p[0], p[1], p[2]});
            }
            // Rotating the smallest corner to the front keeps winding order. Rotations of a
            // triangle therefore compare equal, but a reversed triangle does not.
            std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
            std::vector<float> flat;
            for (auto& c : corners)
                flat.insert(flat.end(), c.begin(), c.end());
            // A multiset, so duplicate triangles are counted rather than merged.
            triangles.insert(flat);
        }
        return triangles;
    }
};

TEST_F(MeshTest, AdjacencyLinksFacesAcrossSharedEdges) {
    ID3DXMesh* mesh = Grid(3);
    // Three entries per face, one per edge; 0xFFFFFFFF marks an edge with no neighbour.
    std::vector<DWORD> adjacency(mesh->GetNumFaces() * 3);
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), S_OK);
    // Face 0 is (0, 3, 1): its edge 3-1 is shared with face 1 (1, 3, 4); its other edges lie on the border.
    EXPECT_EQ(adjacency[0], 0xFFFFFFFFu);
    EXPECT_EQ(adjacency[1], 1u);
    EXPECT_EQ(adjacency[2], 0xFFFFFFFFu);
    for (size_t corner = 0; corner < adjacency.size(); ++corner) {
        if (adjacency[corner] == 0xFFFFFFFFu)
            continue;
        const DWORD* back = &adjacency[adjacency[corner] * 3];
        // If face f lists g across an edge, g must list f across one of its three edges.
        EXPECT_TRUE(back[0] == corner / 3 || back[1] == corner / 3 || back[2] == corner / 3) << "adjacency is mutual";
    }
    mesh->Release();
}

TEST_F(MeshTest, OptimiseKeepsEveryTriangle) {
    ID3DXMesh* mesh = Grid(12);
    auto before = Triangles(mesh);
    std::vector<DWORD> adjacency(mesh->GetNumFaces() * 3);
    mesh->GenerateAdjacency(0.0f, adjacency.data());
    // Vertex-cache optimisation may reorder faces and vertices, so the comparison uses position
    // sets rather than buffers.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_VERTEXCACHE, adjacency.data(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Triangles(mesh), before);
    // 144 = 12 x 12: no vertex was added or dropped.
    EXPECT_EQ(mesh->GetNumVertices(), 144u);
    mesh->Release();
}

TEST_F(MeshTest, CloneConvertsBetweenVertexFormats) {
    ID3DXMesh* mesh = Grid(2);
    ID3DXMesh* clone = nullptr;
    // The clone's vertex grows to 36 bytes, with colour added at byte 24 and uv moved to byte 28.
    ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, 0x152, Device(), &clone), S_OK);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 36u);
    EXPECT_EQ(clone->GetOptions(), D3DXMESH_SYSTEMMEM);
    EXPECT_EQ(Triangles(clone), Triangles(mesh));
    MeshData data = clone->ToData();
    uint32_t colour = 0;
    // Offset 36 is vertex 1, at x = 1 in the 2 x 2 grid, so its u is 1 / 2.
    std::memcpy(&colour, &data.vertices[36 + 24], 4);
    EXPECT_EQ(colour, 0xFFFFFFFFu) << "a missing colour becomes white";
    float uv[2];
    std::memcpy(uv, &data.vertices[36 + 28], 8);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_EQ(mesh->CloneMeshFVF(0, 0x400, Device(), &clone), D3DERR_INVALIDCALL);
    clone->Release();
    mesh->Release();
}

TEST_F(MeshTest, SimplifyDownToTheVertexCount) {
    ID3DXMesh* mesh = Grid(40);
    std::vector<DWORD> adjacency(mesh->GetNumFaces() * 3);
    mesh->GenerateAdjacency(0.0f, adjacency.data());
    ID3DXMesh* simplified = nullptr;
    // 1600 vertices are asked down to 600; the lower bound of 100 checks it stops near the target
    // and keeps the vertex format.
    ASSERT_EQ(D3DXSimplifyMesh(mesh, adjacency.data(), 600, D3DXMESHSIMP_VERTEX, &simplified), S_OK);
    EXPECT_LE(simplified->GetNumVertices(), 600u);
    EXPECT_GT(simplified->GetNumVertices(), 100u);
    EXPECT_EQ(simplified->GetFVF(), mesh->GetFVF());
    simplified->Release();
    mesh->Release();
}

TEST_F(MeshTest, SavedCompressedFileLoadsBack) {
    ID3DXMesh* mesh = Grid(5);
    std::string path =
        (std::filesystem::temp_directory_path() / ("mesh_test_" + std::to_string(::getpid()) + ".x")).string();
    ASSERT_EQ(D3DXSaveMeshToXA(path, mesh, D3DXF_FILEFORMAT_COMPRESSED), S_OK);
    ID3DXMesh* loaded = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA(path, D3DXMESH_MANAGED, Device(), &loaded), S_OK);
    EXPECT_EQ(loaded->ToData().vertices, mesh->ToData().vertices);
    EXPECT_EQ(loaded->ToData().indices, mesh->ToData().indices);
    std::filesystem::remove(path);
    // Once the file is removed, loading the same path must fail.
    EXPECT_EQ(D3DXLoadMeshFromXA(path, D3DXMESH_MANAGED, Device(), &loaded), E_FAIL);
    loaded->Release();
    mesh->Release();
}

TEST_F(MeshTest, BoundingSphereHoldsEveryVertexAndFollowsAnEdit) {
    ID3DXMesh* mesh = Grid(5);
    D3DXVECTOR3 centre;
    float radius = 0.0f;
    mesh->GetBoundingSphere(&centre, &radius);
    // A 5 x 5 grid spans x and z from 0 to 4, so the centre is at 2 in both.
    EXPECT_NEAR(centre.x, 2.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 2.0f, 1e-5f);
    const MeshData data = mesh->ToData();
    float farthest = 0.0f;
    for (DWORD v = 0; v < mesh->GetNumVertices(); ++v) {
        const float* p = reinterpret_cast<const float*>(&data.vertices[v * mesh->GetNumBytesPerVertex()]);
        const float distance = std::sqrt((p[0] - centre.x) * (p[0] - centre.x) + (p[1] - centre.y) * (p[1] - centre.y) +
                                         (p[2] - centre.z) * (p[2] - centre.z));
        EXPECT_LE(distance, radius + 1e-4f) << "vertex " << v;
        farthest = std::max(farthest, distance);
    }
    // The radius must equal the farthest vertex's distance, not just bound it.
    EXPECT_NEAR(farthest, radius, 1e-4f) << "no larger than it needs to be";
    // A vertex moved far out through a lock: the sphere grows to hold it.
    float* v = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    // v[0] is vertex 0's x; x now spans 0 to 100, giving a centre x of 50 and a radius of at least
    // 50.
    v[0] = 100.0f;
    mesh->UnlockVertexBuffer();
    mesh->GetBoundingSphere(&centre, &radius);
    EXPECT_NEAR(centre.x, 50.0f, 1e-4f);
    EXPECT_GE(radius, 50.0f);
    mesh->Release();
}

TEST_F(MeshTest, CreateRefusesBadFormatsAndSizes) {
    ID3DXMesh* mesh = nullptr;
    // A vertex format the mesh rejects, then 70000 vertices, past what 16-bit indices reach
    // without a 32-bit option, then a null device; every failure leaves the out pointer null.
    EXPECT_EQ(D3DXCreateMeshFVF(1, 3, 0, 0x004, Device(), &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateMeshFVF(1, 70000, 0, 0x112, Device(), &mesh), D3DERR_INVALIDCALL) << "16-bit indices";
    EXPECT_EQ(D3DXCreateMeshFVF(1, 3, 0, 0x112, nullptr, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh, nullptr);
}

}  // namespace
