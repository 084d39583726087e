// Meshes of the device: vertex, 16- or 32-bit index and attribute buffers kept in system memory and
// mirrored into OpenGL buffers when drawn; lock, draw a subset, adjacency, vertex-cache optimisation
// (meshoptimizer), cloning to another vertex format, simplification and .x files.
#pragma once

#include "platform/gfx/Direct3DTypes.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/MeshData.h"
#include "platform/gfx/RefCounted.h"

#include <string>
#include <vector>

namespace gfx {

class Device;

constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_VB_SYSTEMMEM = 0x010;
constexpr DWORD D3DXMESH_IB_SYSTEMMEM = 0x100;
constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
constexpr DWORD D3DXMESH_MANAGED = 0x220;
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;
constexpr DWORD D3DXMESHSIMP_VERTEX = 0x2;
constexpr DWORD D3DXMESHSIMP_FACE = 0x1;
constexpr DWORD D3DXF_FILEFORMAT_BINARY = 0;
constexpr DWORD D3DXF_FILEFORMAT_TEXT = 1;
constexpr DWORD D3DXF_FILEFORMAT_COMPRESSED = 2;
constexpr HRESULT S_FALSE = 1;

class ID3DXMesh : public RefCounted {
public:
    DWORD GetNumFaces() const { return m_faces; }
    DWORD GetNumVertices() const { return m_vertexCount; }
    DWORD GetFVF() const { return m_fvf; }
    DWORD GetOptions() const { return m_options; }
    DWORD GetNumBytesPerVertex() const { return m_stride; }
    Device* GetDevice() const { return m_device; }

    HRESULT LockVertexBuffer(DWORD flags, void** data);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(DWORD flags, void** data);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(DWORD flags, DWORD** data);
    HRESULT UnlockAttributeBuffer();

    // Three entries per face: the face across each edge, or 0xFFFFFFFF; corners within epsilon are one point.
    HRESULT GenerateAdjacency(float epsilon, DWORD* adjacency) const;
    // Reorders the faces of each subset for the vertex cache, and the vertices in first-use order.
    HRESULT OptimizeInplace(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                            void* vertexRemap);
    HRESULT CloneMeshFVF(DWORD options, DWORD fvf, Device* device, ID3DXMesh** clone) const;
    HRESULT DrawSubset(DWORD attributeId);
    // The sphere about the middle of the vertices' box that holds every vertex; worked out when first
    // asked and again after the vertex buffer was unlocked.
    void GetBoundingSphere(D3DXVECTOR3* centre, float* radius) const;

    MeshData ToData() const;
    static ID3DXMesh* FromData(const MeshData& data, DWORD options, Device* device);
    ID3DXMesh(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, Device* device);

private:
    ~ID3DXMesh() override;
    uint32_t IndexAt(size_t i) const;
    void Upload();

    Device* m_device;
    DWORD m_faces;
    DWORD m_vertexCount;
    DWORD m_options;
    DWORD m_fvf;
    DWORD m_stride = 0;
    std::vector<uint8_t> m_vertices;
    std::vector<uint8_t> m_indices;
    std::vector<DWORD> m_attributes;
    bool m_dirty = true;
    mutable bool m_boundsKnown = false;
    mutable D3DXVECTOR3 m_boundsCentre;
    mutable float m_boundsRadius = 0.0f;
    uint32_t m_vertexArray = 0;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
};

HRESULT D3DXCreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, Device* device, ID3DXMesh** mesh);
// Reads a text or compressed .x image; adjacency, materials and effect instances are not produced.
HRESULT D3DXLoadMeshFromXInMemory(const void* data, size_t size, DWORD options, Device* device, ID3DXMesh** mesh);
HRESULT D3DXLoadMeshFromXA(const std::string& path, DWORD options, Device* device, ID3DXMesh** mesh);
// Writes text, or compressed text when format holds D3DXF_FILEFORMAT_COMPRESSED; through a temporary file.
HRESULT D3DXSaveMeshToXA(const std::string& path, ID3DXMesh* mesh, DWORD format);
// Simplifies down to minValue vertices (D3DXMESHSIMP_VERTEX) or faces, as near as the mesh allows.
HRESULT D3DXSimplifyMesh(ID3DXMesh* mesh, const DWORD* adjacency, DWORD minValue, DWORD options,
                         ID3DXMesh** simplified);

}  // namespace gfx
