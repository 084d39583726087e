/*
 * Keeps a triangle mesh in CPU memory: raw vertex bytes laid out by its FVF code, 16- or 32-bit
 * index bytes, and one attribute id per face. The vertex and index bytes are mirrored into GL
 * buffers when the mesh is drawn. Lock calls hand out pointers into these arrays. Unlocking
 * vertices or indices marks the mesh dirty, so DrawSubset uploads again before drawing, and
 * unlocking vertices also drops the cached bounding sphere. Cloning, optimising, simplifying and
 * X-file loading and saving all go through MeshData, and FromData checks index width and range
 * before it builds a mesh.
 */
#include "platform/gfx/Mesh.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/detail/GlContext.h"
#include "platform/gfx/detail/VertexAttributes.h"
#include "platform/gfx/XFile.h"
#include "platform/sys/File.h"

#include <epoxy/gl.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <tuple>

namespace gfx {
namespace {

// Written for an edge that has no single neighbouring face.
constexpr DWORD kNoNeighbour = 0xFFFFFFFFu;
// The upper bound, 16,777,216, on both face and vertex counts.
constexpr DWORD kLargestCount = 1u << 24;

bool Uses32BitIndices(DWORD options) { return (options & D3DXMESH_32BIT) != 0; }

// Copies one vertex between formats; fields the source lacks get Direct3D's defaults (white colour).
void ConvertVertex(const uint8_t* from, const VertexLayout& source, uint8_t* to, const VertexLayout& target) {
    // Both layouts are taken to start with a 12-byte position, which is copied as is.
    std::memcpy(to, from, 12);
    if (target.normal >= 0) {
        if (source.normal >= 0)
            std::memcpy(to + target.normal, from + source.normal, 12);
        else
            std::memset(to + target.normal, 0, 12);
    }
    if (target.diffuse >= 0) {
        uint32_t white = 0xFFFFFFFFu;
        std::memcpy(to + target.diffuse,
                    source.diffuse >= 0 ? from + source.diffuse : reinterpret_cast<const uint8_t*>(&white), 4);
    }
    if (target.texture >= 0) {
        if (source.texture >= 0)
            std::memcpy(to + target.texture, from + source.texture, 8);
        else
            std::memset(to + target.texture, 0, 8);
    }
}

}  // namespace

// All three arrays start zero-filled; for example, 2 faces with 16-bit indices take 12 index
// bytes. The result of FromFvf is not checked here, so callers must pass a valid FVF code.
ID3DXMesh::ID3DXMesh(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, Device* device)
    : m_device(device), m_faces(faces), m_vertexCount(vertices), m_options(options), m_fvf(fvf) {
    VertexLayout layout;
    VertexLayout::FromFvf(fvf, layout);
    m_stride = layout.stride;
    m_vertices.assign(size_t(vertices) * m_stride, 0);
    m_indices.assign(size_t(faces) * 3 * (Uses32BitIndices(options) ? 4 : 2), 0);
    m_attributes.assign(faces, 0);
}

ID3DXMesh::~ID3DXMesh() {
    // Without a current context the GL names are left as they are. glDelete calls ignore name 0,
    // so a mesh that was never uploaded is also fine.
    if (!GlContextCurrent())
        return;
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
}

// The flags are ignored. The pointer stays valid only while the arrays keep their storage, and
// OptimizeInplace swaps in new arrays.
HRESULT ID3DXMesh::LockVertexBuffer(DWORD, void** data) {
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = m_vertices.data();
    return S_OK;
}

HRESULT ID3DXMesh::UnlockVertexBuffer() {
    m_dirty = true;
    m_boundsKnown = false;
    return S_OK;
}

// The centre is the middle of the axis-aligned box and the radius the farthest vertex from it, so
// the sphere is not always the smallest one. Vertices (0,0,0), (2,0,0) and (0,2,0) give centre
// (1,1,0) and radius √2. An empty mesh gives a zero centre and radius.
void ID3DXMesh::GetBoundingSphere(D3DXVECTOR3* centre, float* radius) const {
    if (!m_boundsKnown) {
        D3DXVECTOR3 low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        std::vector<D3DXVECTOR3> positions(m_vertexCount);
        for (DWORD v = 0; v < m_vertexCount; ++v) {
            // Reads each vertex's first 12 bytes as its position, counting vertices that no face
            // uses too.
            std::memcpy(&positions[v], &m_vertices[size_t(v) * m_stride], sizeof(D3DXVECTOR3));
            low = {std::min(low.x, positions[v].x), std::min(low.y, positions[v].y), std::min(low.z, positions[v].z)};
            high = {std::max(high.x, positions[v].x), std::max(high.y, positions[v].y),
                    std::max(high.z, positions[v].z)};
        }
        m_boundsCentre = m_vertexCount > 0 ? (low + high) * 0.5f : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        float largest = 0.0f;
        for (const D3DXVECTOR3& p : positions) {
            const D3DXVECTOR3 away = p - m_boundsCentre;
            largest = std::max(largest, D3DXVec3LengthSq(&away));
        }
        m_boundsRadius = std::sqrt(largest);
        m_boundsKnown = true;
    }
    *centre = m_boundsCentre;
    *radius = m_boundsRadius;
}

HRESULT ID3DXMesh::LockIndexBuffer(DWORD, void** data) {
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = m_indices.data();
    return S_OK;
}

// Bounds are kept because they cover every vertex whatever the indices say.
HRESULT ID3DXMesh::UnlockIndexBuffer() {
    m_dirty = true;
    return S_OK;
}

HRESULT ID3DXMesh::LockAttributeBuffer(DWORD, DWORD** data) {
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = m_attributes.data();
    return S_OK;
}

// Nothing has to be uploaded, because DrawSubset reads the attributes from CPU memory on every
// draw.
HRESULT ID3DXMesh::UnlockAttributeBuffer() { return S_OK; }

// i counts index slots, not faces; memcpy reads the stored bytes in the machine's own order.
uint32_t ID3DXMesh::IndexAt(size_t i) const {
    if (Uses32BitIndices(m_options)) {
        uint32_t index;
        std::memcpy(&index, &m_indices[i * 4], 4);
        return index;
    }
    uint16_t index;
    std::memcpy(&index, &m_indices[i * 2], 2);
    return index;
}

// Indices are widened to 32 bits whatever the mesh stores, so MeshData code never has to deal with
// index width.
MeshData ID3DXMesh::ToData() const {
    MeshData data;
    data.fvf = m_fvf;
    data.vertices = m_vertices;
    data.indices.resize(size_t(m_faces) * 3);
    for (size_t i = 0; i < data.indices.size(); ++i)
        data.indices[i] = IndexAt(i);
    data.attributes.assign(m_attributes.begin(), m_attributes.end());
    return data;
}

ID3DXMesh* ID3DXMesh::FromData(const MeshData& data, DWORD options, Device* device) {
    uint32_t vertexCount = data.VertexCount();
    bool fits = Uses32BitIndices(options) ||
                std::all_of(data.indices.begin(), data.indices.end(), [](uint32_t i) { return i <= 0xFFFF; });
    bool inRange = std::all_of(data.indices.begin(), data.indices.end(), [&](uint32_t i) { return i < vertexCount; });
    // Fails on an index above 0xFFFF for a 16-bit mesh, on an index at or past the vertex count,
    // and on counts above kLargestCount.
    if (!fits || !inRange || data.FaceCount() > kLargestCount || vertexCount > kLargestCount)
        return nullptr;
    auto* mesh = new ID3DXMesh(data.FaceCount(), vertexCount, options, data.fvf, device);
    std::memcpy(mesh->m_vertices.data(), data.vertices.data(), mesh->m_vertices.size());
    for (size_t i = 0; i < data.indices.size(); ++i) {
        if (Uses32BitIndices(options))
            std::memcpy(&mesh->m_indices[i * 4], &data.indices[i], 4);
        else {
            uint16_t index = uint16_t(data.indices[i]);
            std::memcpy(&mesh->m_indices[i * 2], &index, 2);
        }
    }
    // Faces that data gives no attribute for keep attribute 0.
    for (size_t f = 0; f < mesh->m_attributes.size() && f < data.attributes.size(); ++f)
        mesh->m_attributes[f] = data.attributes[f];
    return mesh;
}

// Writes three entries per face; entry k holds the face across the edge from corner k to corner
// k+1, or kNoNeighbour.
HRESULT ID3DXMesh::GenerateAdjacency(float epsilon, DWORD* adjacency) const {
    if (!adjacency)
        return D3DERR_INVALIDCALL;
    // Vertices at one place (within epsilon) share the lowest index among them.
    std::vector<uint32_t> point(m_vertexCount);
    std::iota(point.begin(), point.end(), 0u);
    auto position = [&](uint32_t v) {
        float p[3];
        std::memcpy(p, &m_vertices[size_t(v) * m_stride], 12);
        return std::make_tuple(p[0], p[1], p[2]);
    };
    // A zero or negative epsilon merges only exact matches, and emplace keeps the first, so the
    // lowest index wins.
    if (epsilon <= 0) {
        std::map<std::tuple<float, float, float>, uint32_t> first;
        for (uint32_t v = 0; v < m_vertexCount; ++v)
            point[v] = first.emplace(position(v), v).first->second;
    } else {
        // Positions are compared box-wise on each axis, and a vertex takes the group of the first
        // earlier vertex within reach, so groups can chain. With epsilon 0.1, x values 0, 0.08 and
        // 0.16 all join vertex 0, even though 0.16 is out of reach of 0.
        for (uint32_t v = 0; v < m_vertexCount; ++v)
            for (uint32_t w = 0; w < v; ++w) {
                auto [ax, ay, az] = position(v);
                auto [bx, by, bz] = position(w);
                if (std::fabs(ax - bx) <= epsilon && std::fabs(ay - by) <= epsilon && std::fabs(az - bz) <= epsilon) {
                    point[v] = point[w];
                    break;
                }
            }
    }
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> edges;
    for (DWORD f = 0; f < m_faces; ++f)
        for (int k = 0; k < 3; ++k) {
            // Corner ids are f*3 + k, and the edge key is the sorted pair, so both directions of
            // an edge match.
            uint32_t a = point[IndexAt(f * 3 + k)], b = point[IndexAt(f * 3 + (k + 1) % 3)];
            edges[{std::min(a, b), std::max(a, b)}].push_back(f * 3 + k);
        }
    std::fill(adjacency, adjacency + size_t(m_faces) * 3, kNoNeighbour);
    for (const auto& [edge, corners] : edges) {
        // Only an edge used exactly twice, by two different faces, links them; edges shared by
        // three or more faces get no neighbour.
        if (corners.size() != 2 || corners[0] / 3 == corners[1] / 3)
            continue;
        adjacency[corners[0]] = corners[1] / 3;
        adjacency[corners[1]] = corners[0] / 3;
    }
    return S_OK;
}

HRESULT ID3DXMesh::OptimizeInplace(DWORD flags, const DWORD*, DWORD* adjacencyOut, DWORD* faceRemap,
                                   void* vertexRemap) {
    // Only the vertex-cache mode is supported, with no remap or adjacency output; the input
    // adjacency is ignored.
    if (adjacencyOut || faceRemap || vertexRemap || !(flags & D3DXMESHOPT_VERTEXCACHE))
        return D3DERR_INVALIDCALL;
    MeshData data = ToData();
    std::vector<uint32_t> order(m_faces);
    std::iota(order.begin(), order.end(), 0u);
    // A stable sort gathers each attribute into one run and keeps the original face order within
    // it, so the runs DrawSubset finds stay intact.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return data.attributes[a] < data.attributes[b]; });
    std::vector<uint32_t> sorted(data.indices.size());
    std::vector<uint32_t> attributes(m_faces);
    for (size_t f = 0; f < order.size(); ++f) {
        std::copy_n(&data.indices[order[f] * 3], 3, &sorted[f * 3]);
        attributes[f] = data.attributes[order[f]];
    }
    for (size_t start = 0; start < order.size();) {
        size_t end = start;
        while (end < order.size() && attributes[end] == attributes[start])
            ++end;
        // Reorders triangles only within one attribute run, so no face moves into another subset.
        meshopt_optimizeVertexCache(&sorted[start * 3], &sorted[start * 3], (end - start) * 3, m_vertexCount);
        start = end;
    }
    std::vector<uint8_t> vertices(m_vertices.size());
    // Renumbers vertices in order of first use and rewrites the indices to match.
    meshopt_optimizeVertexFetch(vertices.data(), sorted.data(), sorted.size(), m_vertices.data(), m_vertexCount,
                                m_stride);
    data.vertices = std::move(vertices);
    data.indices = std::move(sorted);
    data.attributes = std::move(attributes);
    // Building through FromData checks the result before anything is swapped in. On failure the
    // mesh is left unchanged.
    ID3DXMesh* optimised = FromData(data, m_options, m_device);
    if (!optimised)
        return E_FAIL;
    std::swap(m_vertices, optimised->m_vertices);
    std::swap(m_indices, optimised->m_indices);
    std::swap(m_attributes, optimised->m_attributes);
    optimised->Release();
    // The arrays are new, so the GL buffers must be uploaded again.
    m_dirty = true;
    return S_OK;
}

// The index width follows the new options, so asking for 16-bit indices fails with E_FAIL when an
// index is above 0xFFFF.
HRESULT ID3DXMesh::CloneMeshFVF(DWORD options, DWORD fvf, Device* device, ID3DXMesh** clone) const {
    VertexLayout source, target;
    if (!clone || !VertexLayout::FromFvf(m_fvf, source) || !VertexLayout::FromFvf(fvf, target))
        return D3DERR_INVALIDCALL;
    MeshData data = ToData();
    data.fvf = fvf;
    data.vertices.assign(size_t(m_vertexCount) * target.stride, 0);
    for (DWORD v = 0; v < m_vertexCount; ++v)
        ConvertVertex(&m_vertices[size_t(v) * m_stride], source, &data.vertices[size_t(v) * target.stride], target);
    *clone = FromData(data, options, device);
    return *clone ? S_OK : E_FAIL;
}

// The GL objects are created once. Binding the layout and the element buffer while the vertex
// array is bound records both in it, and every upload sends the whole arrays.
void ID3DXMesh::Upload() {
    if (!m_vertexArray) {
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
    }
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size()), m_vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_indices.size()), m_indices.data(), GL_STATIC_DRAW);
    VertexLayout layout;
    VertexLayout::FromFvf(m_fvf, layout);
    BindVertexLayout(layout, GLsizei(m_stride));
    m_dirty = false;
}

HRESULT ID3DXMesh::DrawSubset(DWORD attributeId) {
    // Fails without a device, without a current context, or when the draw state cannot be
    // prepared.
    if (!m_device || !GlContextCurrent() || !DrawState::Instance().PrepareDraw(*m_device))
        return D3DERR_INVALIDCALL;
    if (m_dirty)
        Upload();
    glBindVertexArray(m_vertexArray);
    const size_t indexSize = Uses32BitIndices(m_options) ? 4 : 2;
    const GLenum indexType = Uses32BitIndices(m_options) ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // Each run of consecutive faces with the id becomes one draw at a byte offset of start * 3 *
    // indexSize. Attributes [0,1,1,0] with id 1 give one draw of 6 indices starting 6 bytes in for
    // 16-bit indices, while id 0 gives two draws.
    for (DWORD start = 0; start < m_faces;) {
        if (m_attributes[start] != attributeId) {
            ++start;
            continue;
        }
        DWORD end = start;
        while (end < m_faces && m_attributes[end] == attributeId)
            ++end;
        glDrawElements(GL_TRIANGLES, GLsizei((end - start) * 3), indexType,
                       reinterpret_cast<const void*>(size_t(start) * 3 * indexSize));
        start = end;
    }
    glBindVertexArray(0);
    return S_OK;
}

HRESULT D3DXCreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, Device* device, ID3DXMesh** mesh) {
    VertexLayout layout;
    // Zero counts are rejected. With 16-bit indices at most 0x10000 vertices are allowed, so every
    // index fits in 0..0xFFFF.
    if (!mesh || !device || !VertexLayout::FromFvf(fvf, layout) || faces == 0 || vertices == 0 ||
        faces > kLargestCount || vertices > kLargestCount || (!Uses32BitIndices(options) && vertices > 0x10000))
        return D3DERR_INVALIDCALL;
    *mesh = new ID3DXMesh(faces, vertices, options, fvf, device);
    return S_OK;
}

HRESULT D3DXLoadMeshFromXInMemory(const void* data, size_t size, DWORD options, Device* device, ID3DXMesh** mesh) {
    if (!data || !mesh || !device)
        return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    MeshData meshData;
    std::string error;
    // The parser's error text is discarded, and a file with no faces counts as a failure.
    if (!ReadXFile(std::vector<uint8_t>(bytes, bytes + size), meshData, error) || meshData.FaceCount() == 0)
        return E_FAIL;
    *mesh = ID3DXMesh::FromData(meshData, options, device);
    return *mesh ? S_OK : E_FAIL;
}

HRESULT D3DXLoadMeshFromXA(const std::string& path, DWORD options, Device* device, ID3DXMesh** mesh) {
    std::vector<uint8_t> bytes;
    // An empty or unreadable file fails before any parsing.
    if (!sys::ReadFile(path, bytes) || bytes.empty())
        return E_FAIL;
    return D3DXLoadMeshFromXInMemory(bytes.data(), bytes.size(), options, device, mesh);
}

HRESULT D3DXSaveMeshToXA(const std::string& path, ID3DXMesh* mesh, DWORD format) {
    if (!mesh)
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes = WriteXFile(mesh->ToData(), (format & D3DXF_FILEFORMAT_COMPRESSED) != 0);
    return sys::ReplaceFile(path, bytes) ? S_OK : E_FAIL;
}

// minValue counts faces, or distinct used vertices with D3DXMESHSIMP_VERTEX; the adjacency
// argument is ignored. Every pass simplifies the original indices toward a new target, for up to
// 16 passes, and the result has every face in subset 0.
HRESULT D3DXSimplifyMesh(ID3DXMesh* mesh, const DWORD*, DWORD minValue, DWORD options, ID3DXMesh** simplified) {
    if (!mesh || !simplified)
        return D3DERR_INVALIDCALL;
    *simplified = nullptr;
    MeshData data = mesh->ToData();
    const size_t stride = mesh->GetNumBytesPerVertex();
    std::vector<float> positions(size_t(mesh->GetNumVertices()) * 3);
    for (size_t v = 0; v < mesh->GetNumVertices(); ++v)
        std::memcpy(&positions[v * 3], &data.vertices[v * stride], 12);
    auto usedVertices = [](const std::vector<uint32_t>& indices) {
        std::vector<uint32_t> sorted(indices);
        std::sort(sorted.begin(), sorted.end());
        return size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    };
    const bool byVertices = (options & D3DXMESHSIMP_VERTEX) != 0;
    std::vector<uint32_t> result = data.indices;
    size_t target = data.indices.size();
    for (int attempt = 0; attempt < 16; ++attempt) {
        size_t have = byVertices ? usedVertices(result) : result.size() / 3;
        if (have <= minValue)
            break;
        // The target scales in proportion and aims 5% low. 900 indices (300 faces) with minValue
        // 100 give 900 * 100 / 300 * 0.95 = 285 indices, or 95 faces. The max keeps at least one
        // triangle.
        target = std::max<size_t>(3, size_t(double(target) * double(minValue) / double(have) * 0.95) / 3 * 3);
        std::vector<uint32_t> next(data.indices.size());
        next.resize(meshopt_simplify(next.data(), data.indices.data(), data.indices.size(), positions.data(),
                                     positions.size() / 3, 12, target, FLT_MAX, 0, nullptr));
        // Stops once a pass removes nothing more than the best result so far.
        if (next.size() >= result.size())
            break;
        result = std::move(next);
    }
    if (result.empty())
        return E_FAIL;
    std::vector<uint8_t> vertices(data.vertices.size());
    // Returns how many distinct vertices the kept indices use, and the vertex array is cut to that
    // many.
    size_t kept = meshopt_optimizeVertexFetch(vertices.data(), result.data(), result.size(), data.vertices.data(),
                                              positions.size() / 3, stride);
    vertices.resize(kept * stride);
    data.vertices = std::move(vertices);
    data.indices = std::move(result);
    data.attributes.assign(data.indices.size() / 3, 0);
    *simplified = ID3DXMesh::FromData(data, mesh->GetOptions(), mesh->GetDevice());
    return *simplified ? S_OK : E_FAIL;
}

}  // namespace gfx
