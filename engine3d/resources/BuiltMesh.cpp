/*
 * Turns a builder's vertex array and 16-bit index list into a device mesh, with small colour and
 * vector helpers the builders share. CreateBuiltMesh creates a mesh with matching face and vertex
 * counts on the builder device, locks both buffers, copies the lists in and unlocks them.
 * StoreBuiltMesh then places the result in a resource. The colour helpers pack clamped channel
 * bytes into an 0xRRGGBB value with the alpha byte left at zero.
 */
#include "engine3d/resources/BuiltMesh.h"

#include "engine3d/resources/ResourceDevice.h"

#include <cmath>
#include <cstring>

gfx::Device* BuilderDevice() { return ResourceDevice::Get(); }

gfx::ID3DXMesh* CreateBuiltMesh(uint32_t options, uint32_t fvf, const void* vertices, size_t vertexCount, size_t stride,
                                const std::vector<uint16_t>& indices) {
    gfx::ID3DXMesh* mesh = nullptr;
    // Three indices make one face: a list of 24 indices gives 8 faces, and the index copy below
    // writes all 24 entries.
    const auto faces = static_cast<gfx::DWORD>(indices.size() / 3);
    if (gfx::D3DXCreateMeshFVF(faces, static_cast<gfx::DWORD>(vertexCount), options, fvf, BuilderDevice(), &mesh) !=
            gfx::S_OK ||
        !mesh)
        return nullptr;
    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (mesh->LockVertexBuffer(0, &vertexData) != gfx::S_OK || mesh->LockIndexBuffer(0, &indexData) != gfx::S_OK) {
        // On either lock failure the mesh is released, so no partly filled mesh is returned.
        mesh->Release();
        return nullptr;
    }
    std::memcpy(vertexData, vertices, vertexCount * stride);
    std::memcpy(indexData, indices.data(), indices.size() * sizeof(uint16_t));
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return mesh;
}

bool StoreBuiltMesh(MeshResource& resource, gfx::ID3DXMesh* mesh) {
    // The old object is released before the slot takes the new pointer, even when mesh is null, so
    // a failed build leaves the resource empty and this returns false.
    resource.ReleaseObject();
    resource.ObjectSlot() = mesh;
    return mesh != nullptr;
}

uint32_t ColorByte(float value) {
    if (value >= 1.0f)
        return 255;
    if (value <= 0.0f)
        return 0;
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

uint32_t ScaleColor(uint32_t base, float factor) {
    const auto channel = [&](int shift) {
        // Scales the channel in the 0..1 range and clamps it through ColorByte; for channel 0xFF
        // and factor 0.85, 255 × 0.85 + 0.5 = 217.25 gives 217. Bits 24 to 31 are never copied.
        return ColorByte(static_cast<float>((base >> shift) & 0xFF) / 255.0f * factor) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

uint32_t GreyColor(float level) {
    const uint32_t c = ColorByte(level);
    return (c << 16) | (c << 8) | c;
}

Vec3 Normalize(const Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned unchanged rather than divided by its zero length.
    if (length == 0.0f)
        return v;
    return {v.x / length, v.y / length, v.z / length};
}
