// Creates a mesh of the device from vertex and 16-bit index lists that a builder has made, and the
// colour and vector helpers the builders share.
#pragma once

#include "engine3d/resources/RenderResource.h"

#include <cstdint>
#include <vector>

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The device the builders create their meshes on.
gfx::Device* BuilderDevice();

// A new mesh holding the lists (every face in subset 0), or null when the device cannot create it.
gfx::ID3DXMesh* CreateBuiltMesh(uint32_t options, uint32_t fvf, const void* vertices, size_t vertexCount, size_t stride,
                                const std::vector<uint16_t>& indices);

template <class Vertex>
gfx::ID3DXMesh* CreateBuiltMesh(uint32_t options, const std::vector<Vertex>& vertices,
                                const std::vector<uint16_t>& indices) {
    return CreateBuiltMesh(options, Vertex::FVF, vertices.data(), vertices.size(), sizeof(Vertex), indices);
}

// Stores the mesh in the resource's slot (dropping what it held); true when it holds one.
bool StoreBuiltMesh(MeshResource& resource, gfx::ID3DXMesh* mesh);

// A grey or tinted colour channel value as a byte: 255 from 1 up, 0 from 0 down, else value x 255 + 0.5 cut.
uint32_t ColorByte(float value);
// The base colour with each channel times factor; alpha 0.
uint32_t ScaleColor(uint32_t base, float factor);
uint32_t GreyColor(float level);

Vec3 Normalize(const Vec3& v);
