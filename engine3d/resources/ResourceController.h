// Ties the render resources together: registers them by name in the resource store, runs their life
// cycle over the store in registration order (the scene effect first), keeps the main effect, and
// owns the resource pack "resources.dat" that completes itself from the source folder "BuilderData/".
#pragma once

#include "common/Singleton.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/IResourceBase.h"
#include "engine3d/resources/RenderResource.h"
#include "platform/resmod/ResourceModule.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ResourceController : public Singleton<ResourceController>, public CacheUser<IResourceBase> {
public:
    bool CreateAll();
    bool RestoreAll();
    bool InvalidateAll();
    bool ReleaseAll();

    // Each returns the new resource, or null for an empty name or a name whose key is taken (reported).
    static TextureResource* RegisterTexture(const std::string& name);
    static CubeTextureResource* RegisterCubeTexture(const std::string& name);
    static MeshResource* RegisterMesh(const std::string& name);
    static FontResource* RegisterFont(const std::string& name);
    static EffectResource* RegisterEffect(const std::string& name);
    static RenderToSurfaceResource* RegisterRenderToSurface(const std::string& name);

    // The resource registered under the name, registering it first when the name is new; null for an
    // empty name or a name held by a resource of another kind (reported).
    static TextureResource* FindOrRegisterTexture(const std::string& name);
    static FontResource* FindOrRegisterFont(const std::string& name);

    EffectResource* GetMainEffect() const { return m_mainEffect; }
    void SetMainEffect(EffectResource* effect) { m_mainEffect = effect; }

    // The pack: opened (made from the template when missing, replaced from it when damaged), read, written.
    bool OpenPack();
    void ClosePack();
    bool IsPackOpen() const { return m_pack != nullptr; }
    // The entry of a name while the pack is open; null when absent or empty.
    const std::vector<uint8_t>* FindPackEntry(const std::string& name) const;
    bool ReadBlob(const std::string& name, std::vector<uint8_t>& data);
    // As ReadBlob, but an entry of any other size than expectedSize is refused: an entry whose 16-bit
    // identifier it shares with another name must not be taken for this blob.
    bool ReadBlob(const std::string& name, size_t expectedSize, std::vector<uint8_t>& data);
    bool WriteBlob(const std::string& name, const void* data, size_t size);
    bool AddFile(const std::string& path);

    static std::string GetSourceFolder() { return "BuilderData/"; }
    static std::string GetMeshFolder() { return "BuilderData/Meshes/"; }
    const std::string& GetPackName() const { return m_packName; }

    // The game's answer to a cube texture that cannot be made (the balls switch to their technique
    // without environment map); the engine itself does not know the balls.
    void SetCubeTextureFallback(void (*fallback)()) { cubeTextureFallback_ = fallback; }
    void UseCubeTextureFallback() const;

protected:
    ResourceController();

private:
    template <class T>
    static T* Register(const std::string& name, bool putFirst);
    template <class T>
    static T* FindOrRegister(const std::string& name);
    bool LoadPack();
    // While all resources are made, the entries a first start adds are kept here and written in one
    // update at the end: the pack is rewritten whole by every update.
    void BeginBatch();
    bool CommitBatch();
    bool WriteBatch();

    std::string m_packName = "resources.dat";
    std::string m_sourceFolder = "BuilderData/";
    std::unique_ptr<resmod::ResourceModule> m_pack;
    bool m_batching = false;
    std::map<uint32_t, std::vector<uint8_t>> m_batch;
    EffectResource* m_mainEffect = nullptr;
    void (*cubeTextureFallback_)() = nullptr;
};
