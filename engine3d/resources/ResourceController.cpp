/*
 * Runs the resources' life cycle over the resource store and manages the pack file around it.
 * CreateAll and RestoreAll need a device and an open pack, and they reset the draw state. Each
 * runs Create or Restore over the store inside a batch, so every entry added along the way is
 * written in one update before the pack is closed. The store is set to own the registered
 * resources. Blobs are read from the pending batch before the pack; they are written into the
 * batch or, outside one, straight to the file.
 */
#include "engine3d/resources/ResourceController.h"

#include "engine3d/resources/PackResourceId.h"
#include "engine3d/resources/ResourceDevice.h"
#include "platform/gfx/DrawState.h"
#include "platform/resmod/ResourceUpdate.h"
#include "platform/sys/File.h"

#include <cstdio>
#include <filesystem>

namespace {

using Store = CacheStorage<IResourceBase>;

// The error_code form of copy_file keeps failures from throwing; the result alone reports them.
bool CopyTemplate(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

}  // namespace

ResourceController::ResourceController() { Store::Instance().SetOwnsItems(true); }

bool ResourceController::CreateAll() {
    if (!ResourceDevice::Get() || !OpenPack())
        return false;
    gfx::DrawState::Instance().Reset();
    BeginBatch();
    // The return comes from ForEach, but the batch is committed and the pack closed in any case.
    bool created = Store::Instance().ForEach(&IResourceBase::Create);
    CommitBatch();
    ClosePack();
    return created;
}

bool ResourceController::RestoreAll() {
    if (!ResourceDevice::Get() || !OpenPack())
        return false;
    // A created or reset device starts from the default draw state.
    gfx::DrawState::Instance().Reset();
    BeginBatch();
    bool restored = Store::Instance().ForEach(&IResourceBase::Restore);
    CommitBatch();
    ClosePack();
    return restored;
}

// Neither needs the pack: losing and releasing objects reads nothing from it.
bool ResourceController::InvalidateAll() { return Store::Instance().ForEach(&IResourceBase::Invalidate); }

bool ResourceController::ReleaseAll() { return Store::Instance().ForEach(&IResourceBase::Release); }

template <class T>
T* ResourceController::Register(const std::string& name, bool putFirst) {
    if (name.empty())
        return nullptr;
    // On success the store keeps the resource; when the name's key is taken it is deleted here and
    // null returned.
    auto* resource = new T(name);
    if (Store::Instance().Add(resource, name, putFirst))
        return resource;
    std::fprintf(stderr, "resources: \"%s\" is not registered: its name key is taken\n", name.c_str());
    delete resource;
    return nullptr;
}

TextureResource* ResourceController::RegisterTexture(const std::string& name) {
    return Register<TextureResource>(name, false);
}
CubeTextureResource* ResourceController::RegisterCubeTexture(const std::string& name) {
    return Register<CubeTextureResource>(name, false);
}
MeshResource* ResourceController::RegisterMesh(const std::string& name) { return Register<MeshResource>(name, false); }
FontResource* ResourceController::RegisterFont(const std::string& name) { return Register<FontResource>(name, false); }
EffectResource* ResourceController::RegisterEffect(const std::string& name) {
    // Effects go to the front of the store, so they are created and restored before the resources
    // that read their descriptions.
    return Register<EffectResource>(name, true);
}

template <class T>
T* ResourceController::FindOrRegister(const std::string& name) {
    // An existing resource of the right kind is shared; one of another kind is not replaced.
    IResourceBase* found = name.empty() ? nullptr : Store::Instance().Find(name);
    if (!found)
        return Register<T>(name, false);
    if (auto* resource = dynamic_cast<T*>(found))
        return resource;
    std::fprintf(stderr, "resources: \"%s\" is registered as another kind of resource\n", name.c_str());
    return nullptr;
}

TextureResource* ResourceController::FindOrRegisterTexture(const std::string& name) {
    return FindOrRegister<TextureResource>(name);
}
FontResource* ResourceController::FindOrRegisterFont(const std::string& name) {
    return FindOrRegister<FontResource>(name);
}

// Keyed by its own address: the name's key belongs to the texture it draws into.
RenderToSurfaceResource* ResourceController::RegisterRenderToSurface(const std::string& name) {
    if (name.empty())
        return nullptr;
    auto* resource = new RenderToSurfaceResource(name);
    if (Store::Instance().AddByAddress(resource, resource, false))
        return resource;
    std::fprintf(stderr, "resources: render-to-surface \"%s\" is not registered\n", name.c_str());
    delete resource;
    return nullptr;
}

bool ResourceController::LoadPack() {
    std::string error;
    m_pack = resmod::ResourceModule::Load(m_packName, &error);
    return m_pack != nullptr;
}

bool ResourceController::OpenPack() {
    if (m_pack)
        return true;
    // The working pack lives under its bare name; its template is the file of the same name in the
    // source folder.
    std::string templatePath = m_sourceFolder + m_packName;
    // A first start copies the template; a failed copy only lets LoadPack fail below.
    if (!std::filesystem::exists(m_packName))
        CopyTemplate(templatePath, m_packName);
    if (LoadPack())
        return true;
    // A damaged pack would fail every later start too: start again from the template.
    if (!std::filesystem::exists(m_packName))
        return false;
    std::fprintf(stderr, "resources: %s cannot be read; it is made again from %s\n", m_packName.c_str(),
                 templatePath.c_str());
    return CopyTemplate(templatePath, m_packName) && LoadPack();
}

void ResourceController::ClosePack() { m_pack.reset(); }

const std::vector<uint8_t>* ResourceController::FindPackEntry(const std::string& name) const {
    if (!m_pack)
        return nullptr;
    // Entries queued in this batch are newer than the pack's copy and are served first, so a file
    // added early in CreateAll is found by later resources.
    if (const auto pending = m_batch.find(PackResourceId(name)); pending != m_batch.end())
        return &pending->second;
    const std::vector<uint8_t>* entry = m_pack->Find(resmod::kRtRcData, PackResourceId(name));
    // An empty entry counts as absent, so callers fall back to the source file.
    return entry && !entry->empty() ? entry : nullptr;
}

bool ResourceController::ReadBlob(const std::string& name, std::vector<uint8_t>& data) {
    if (!OpenPack())
        return false;
    const std::vector<uint8_t>* entry = FindPackEntry(name);
    if (!entry)
        return false;
    data = *entry;
    return true;
}

bool ResourceController::ReadBlob(const std::string& name, size_t expectedSize, std::vector<uint8_t>& data) {
    if (!OpenPack())
        return false;
    const std::vector<uint8_t>* entry = FindPackEntry(name);
    if (!entry || entry->size() != expectedSize)
        return false;
    data = *entry;
    return true;
}

bool ResourceController::WriteBlob(const std::string& name, const void* data, size_t size) {
    if (!data || size == 0)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Stored under the name's 16-bit identifier, so a later write under the same identifier
    // replaces the pending bytes.
    m_batch[PackResourceId(name)].assign(bytes, bytes + size);
    // Outside a batch the single entry is written at once.
    return m_batching || WriteBatch();
}

void ResourceController::BeginBatch() {
    // Anything left from an earlier batch is dropped.
    m_batch.clear();
    m_batching = true;
}

bool ResourceController::CommitBatch() {
    m_batching = false;
    const bool written = WriteBatch();
    if (!written)
        std::fprintf(stderr, "resources: %s cannot be completed\n", m_packName.c_str());
    return written;
}

// The kept entries in one update of the pack, which is opened again when it was open.
bool ResourceController::WriteBatch() {
    if (m_batch.empty())
        return true;
    // The pack is closed around the update and reopened after it, so later reads see the new
    // entries.
    const bool wasOpen = m_pack != nullptr;
    ClosePack();
    bool written = false;
    if (auto update = resmod::ResourceUpdate::Begin(m_packName, false)) {
        written = true;
        // Every entry is attempted even after one fails; written stays true only if all updates
        // and End succeed.
        for (const auto& [id, bytes] : m_batch)
            written = update->Update(resmod::kRtRcData, id, resmod::kLangEnUs, bytes.data(), bytes.size()) && written;
        written = update->End(false) && written;
    }
    // The batch is dropped whether or not the write succeeded.
    m_batch.clear();
    if (wasOpen)
        OpenPack();
    return written;
}

bool ResourceController::AddFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A missing or empty file adds nothing.
    if (!sys::ReadFile(path, bytes) || bytes.empty())
        return false;
    return WriteBlob(path, bytes.data(), bytes.size());
}

void ResourceController::UseCubeTextureFallback() const {
    // Without a fallback set, a missing cube texture has no further effect.
    if (cubeTextureFallback_)
        cubeTextureFallback_();
}
