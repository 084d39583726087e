/*
 * Keeps the table that maps a name's hash to the function that builds that mesh, and implements
 * the mesh cache. LoadOrBuild first tries the .x file on disk and optimises it for the vertex
 * cache. Otherwise it runs the builder bound to the name, then saves the result compressed so a
 * later load finds the file. OptimizeMesh computes face adjacency and reorders the faces in place.
 */
#include "engine3d/resources/MeshBuilder.h"

#include "common/NameHash.h"
#include "engine3d/resources/ResourceDevice.h"
#include "engine3d/resources/RoomMeshBuilders.h"
#include "engine3d/resources/TableMeshBuilders.h"

#include <filesystem>
#include <new>
#include <vector>

MeshBuilder::MeshBuilder() {
    BindTableMeshBuilders(*this);
    BindRoomMeshBuilders(*this);
}

bool MeshBuilder::LoadOrBuild(MeshResource& resource, const std::string& fileName, const std::string& path) {
    gfx::ID3DXMesh*& slot = resource.ObjectSlot();
    if (gfx::D3DXLoadMeshFromXA(path, resource.GetPoolOrOptions(), ResourceDevice::Get(), &slot) == gfx::S_OK) {
        OptimizeMesh(slot);
        return true;
    }
    // A name with no bound builder, a builder that reports false, or one that leaves the slot
    // empty gives false, and no file is written.
    auto builder = m_builders.find(NameHash(fileName));
    if (builder == m_builders.end() || !builder->second(*this, resource) || !slot)
        return false;
    // The folder may be missing in a fresh installation; without it the mesh would be built on every start.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    gfx::D3DXSaveMeshToXA(path, slot, gfx::D3DXF_FILEFORMAT_COMPRESSED);
    return true;
}

// A later binding under the same hash replaces the earlier one.
void MeshBuilder::AddBuilder(const std::string& name, MeshBuildFn builder) { m_builders[NameHash(name)] = builder; }

gfx::HRESULT OptimizeMesh(gfx::ID3DXMesh* mesh) {
    if (!mesh || mesh->GetNumFaces() == 0)
        return gfx::S_FALSE;
    std::vector<gfx::DWORD> adjacency;
    try {
        adjacency.resize(size_t(mesh->GetNumFaces()) * 3);
    } catch (const std::bad_alloc&) {
        return gfx::E_OUTOFMEMORY;
    }
    gfx::HRESULT result = mesh->GenerateAdjacency(0.0f, adjacency.data());
    if (gfx::Succeeded(result))
        result = mesh->OptimizeInplace(gfx::D3DXMESHOPT_VERTEXCACHE, adjacency.data(), nullptr, nullptr, nullptr);
    return result;
}
