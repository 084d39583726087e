// The process-wide table that turns a mesh name into the code that builds it, and the mesh cache:
// a mesh missing from the pack is loaded from its .x file in "BuilderData/Meshes/" or built by name
// and saved there, so that each mesh is built at most once per installation.
#pragma once

#include "common/Singleton.h"
#include "engine3d/resources/RenderResource.h"

#include <cstdint>
#include <map>
#include <string>

class MeshBuilder;

// Creates the mesh with the resource's options into its object slot; true when the slot holds a mesh.
using MeshBuildFn = bool (*)(MeshBuilder& builder, MeshResource& resource);

class MeshBuilder : public Singleton<MeshBuilder> {
public:
    // Loads the .x file at path (then optimises it for the vertex cache) or builds the mesh named
    // fileName and saves it to path compressed; true when the resource holds a mesh afterwards.
    bool LoadOrBuild(MeshResource& resource, const std::string& fileName, const std::string& path);

    // Binds a name to its builder, keyed by NameHash; the constructor binds the table of the builders.
    void AddBuilder(const std::string& name, MeshBuildFn builder);

protected:
    // Binds the rows of the table (body, balls, cue, markings) and of the room.
    MeshBuilder();

private:
    std::map<uint32_t, MeshBuildFn> m_builders;
};

// Vertex-cache optimisation in place: S_FALSE for a mesh without faces.
gfx::HRESULT OptimizeMesh(gfx::ID3DXMesh* mesh);
