// A real device (SDL's offscreen window, llvmpipe) in a fresh working folder that holds the
// generated modelled meshes ("BuilderData/sphere.x", "LampModel2.x"), and the helpers that build a named mesh and read it back.
#pragma once

#include "tests/support/render/ResourceApplication.h"
#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/MeshBuilder.h"
#include "engine3d/scene/TableGeometry.h"
#include "platform/gfx/MeshData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The positions, normals and texture coordinates of a built mesh, whatever its vertex format.
struct MeshContents {
    // The vertex format copied from the mesh data; it stays 0 when ReadMesh gets a null mesh, so 0
    // also means no mesh was read.
    uint32_t fvf = 0;
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    // Each optional array (normals, colors, texCoords) is either empty, when the format lacks that
    // element, or holds one entry per position.
    std::vector<uint32_t> colors;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<uint32_t> indices;
    // Counts whole triangles by integer division, so a list of 36 indices gives 12 faces and any
    // one or two leftover indices are not counted.
    uint32_t Faces() const { return uint32_t(indices.size() / 3); }
};

// Copies the mesh out through ToData and decodes each vertex with the layout derived from its
// format; a null mesh yields empty contents with fvf 0.
inline MeshContents ReadMesh(gfx::ID3DXMesh* mesh) {
    MeshContents contents;
    if (!mesh)
        return contents;
    const gfx::MeshData data = mesh->ToData();
    gfx::VertexLayout layout;
    gfx::VertexLayout::FromFvf(data.fvf, layout);
    contents.fvf = data.fvf;
    contents.indices = data.indices;
    // Steps one stride at a time and stops once fewer than a full stride of bytes remain. For
    // example, with a 32-byte stride (position 12, normal 12, uv 8), 96 bytes give three vertices
    // and 100 bytes still give three.
    for (size_t at = 0; at + layout.stride <= data.vertices.size(); at += layout.stride) {
        const uint8_t* v = &data.vertices[at];
        std::array<float, 3> position{};
        // The position is read from offset 0 as three floats. memcpy is used so that unaligned
        // vertex bytes are read without a misaligned float access.
        std::memcpy(position.data(), v, 12);
        contents.positions.push_back(position);
        // A negative offset marks an element the format does not contain, so nothing is appended
        // for it.
        if (layout.normal >= 0) {
            std::array<float, 3> normal{};
            std::memcpy(normal.data(), v + layout.normal, 12);
            contents.normals.push_back(normal);
        }
        if (layout.diffuse >= 0) {
            uint32_t color = 0;
            // The diffuse colour is kept as one packed 32-bit value, not split into channels.
            std::memcpy(&color, v + layout.diffuse, 4);
            contents.colors.push_back(color);
        }
        if (layout.texture >= 0) {
            std::array<float, 2> uv{};
            std::memcpy(uv.data(), v + layout.texture, 8);
            contents.texCoords.push_back(uv);
        }
    }
    return contents;
}

class MeshDevice : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, named by process id and a running count so that
    // runs in parallel or in sequence never share one. The folder is filled with the two models
    // and resources.dat, and then becomes the working directory, so relative BuilderData paths
    // resolve inside it. Table geometry is set before the device is created.
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        // The count is shared by every fixture in the process and only ever rises.
        static int count = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("engine3d_meshes_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::create_directories(m_folder / "BuilderData" / "Meshes");
        for (const char* model : {"sphere.x", "LampModel2.x"})
            std::filesystem::copy_file(std::string(PV_DIST_DIR "/BuilderData/") + model,
                                       m_folder / "BuilderData" / model);
        std::filesystem::copy_file(PV_DIST_DIR "/BuilderData/resources.dat",
                                   m_folder / "BuilderData" / "resources.dat");
        std::filesystem::current_path(m_folder);
        UseTable(1);
        m_context.SetApplication(&m_application);
        // Each ASSERT ends SetUp on failure, so later steps never run on a missing Direct3D object
        // or window.
        ASSERT_TRUE(m_context.CreateDirect3D());
        // The window takes the virtual Width and Height, so a derived fixture sizes the device
        // without touching SetUp.
        ASSERT_TRUE(m_context.CreateMainWindow("meshes", win::CW_USEDEFAULT, win::CW_USEDEFAULT, Width(), Height()));
        ASSERT_TRUE(m_context.CreateDevice(true));
    }

    // Tears down in reverse: the context is closed, queued messages are drained, and the effect,
    // pack and cached resources are released before the working directory is restored and the
    // folder removed.
    void TearDown() override {
        m_context.Close();
        win::MSG msg;
        // Drops every message still queued after closing, before the application pointer is
        // cleared.
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
        m_context.SetApplication(nullptr);
        ResourceController::Instance().SetMainEffect(nullptr);
        ResourceController::Instance().ClosePack();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    // The default size is 320 by 240; subclasses override both sizes for larger images.
    virtual int Width() const { return 320; }
    virtual int Height() const { return 240; }

    // 1 the pool table, 2 the snooker table (the rule sets' game types 0 and 2).
    static void UseTable(uint32_t kind) {
        // Only kind 2 selects the snooker type; every other value falls to type 0. Build must
        // follow Init to recompute the geometry.
        TableGeometry::Instance().Init(kind == 2 ? TableGeometry::GameTypeSnooker : 0);
        TableGeometry::Instance().Build();
    }

    // Builds the named mesh afresh (no .x file left from before) into a resource of its own.
    static std::unique_ptr<MeshResource> Build(const std::string& name) {
        auto resource = std::make_unique<MeshResource>(name);
        resource->SetPoolOrOptions(gfx::D3DXMESH_MANAGED);
        const std::string path = ResourceController::GetMeshFolder() + name + ".x";
        std::filesystem::remove(path);
        EXPECT_TRUE(MeshBuilder::Instance().LoadOrBuild(*resource, name, path)) << name;
        return resource;
    }

    // The temporary resource dies at the end of this statement, after ReadMesh has copied its data
    // into the returned vectors.
    static MeshContents BuildContents(const std::string& name) { return ReadMesh(Build(name)->GetObject()); }

    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
    ResourceApplication m_application;
    // Refers to the process-wide singleton, so SetUp and TearDown change state that every test
    // shares.
    RenderContext& m_context = RenderContext::Instance();
};
