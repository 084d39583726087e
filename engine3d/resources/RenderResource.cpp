// Create, Restore and Invalidate of each resource type. Create runs with the pack open: an entry of
// the pack is used when it is there and readable; otherwise the source file is loaded (or the mesh
// built) and added to the pack at once, so that the next start needs only the pack.
#include "engine3d/resources/RenderResource.h"

#include "engine3d/resources/MeshBuilder.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/ResourceDescriptions.h"
#include "engine3d/resources/ResourceDevice.h"

namespace {

using namespace gfx;

// Shorthand for the controller singleton, whose pack, batch and main effect every Create below
// consults.
ResourceController& Controller() { return ResourceController::Instance(); }

// The pack's macro for our effect files: the description types "font" and "mesh".
const D3DXMACRO kDefinitions[] = {{"_DEFINITIONS", "typedef const int font;\\\n typedef const int mesh;\\\n"},
                                  {nullptr, nullptr}};

// Binds a new texture to the main effect's parameter of the same name when its description sets
// autouse. When there is no main effect yet, or it has no object, nothing is bound.
void ApplyAutouse(const std::string& name, IDirect3DBaseTexture9* texture, int autouse) {
    EffectResource* effect = Controller().GetMainEffect();
    if (autouse != 0 && effect && effect->GetObject())
        effect->GetObject()->SetTexture(name.c_str(), texture);
}

// Restore for the managed kinds: an object that survived the reset is kept as it is, and only a
// missing one is created anew.
template <class T>
bool RestoreOrCreate(RenderResource<T>& resource) {
    return resource.GetObject() ? true : resource.Create();
}

}  // namespace

// ---- textures ----------------------------------------------------------------------------------

template <>
bool RenderResource<IDirect3DTexture9>::Create() {
    std::string file;
    int autouse = 0;
    if (!GetTextureDescription(m_name, file, autouse))
        return false;
    // A render target is never loaded. It takes its size from the description and lives in the
    // default pool, so Invalidate drops it and Restore makes it again through Create.
    if (file == "render_target") {
        int width = 0, height = 0;
        if (!GetRenderTargetSize(m_name, width, height) || width == 0 || height == 0)
            return false;
        m_poolOrOptions = D3DPOOL_DEFAULT;
        return CreateRenderTargetTexture(width, height, m_object);
    }
    // A failed lookup leaves levels at 0, which asks for the full mip chain.
    int levels = 0;
    GetMipLevels(m_name, levels);
    m_poolOrOptions = D3DPOOL_MANAGED;
    std::string path = ResourceController::GetSourceFolder() + file;
    Device* device = ResourceDevice::Get();
    // The pack's copy is tried first; a failed decode leaves m_object null and falls through to
    // the file.
    if (const std::vector<uint8_t>* entry = Controller().FindPackEntry(path))
        D3DXCreateTextureFromFileInMemoryEx(device, entry->data(), entry->size(), D3DX_DEFAULT, D3DX_DEFAULT,
                                            UINT(levels), 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                            D3DX_FILTER_TRIANGLE, 0, &m_object);
    // Only a file that loaded is added to the pack, so the next start finds it there; while
    // CreateAll's batch is open the file is only queued.
    if (!m_object &&
        D3DXCreateTextureFromFileEx(device, path, D3DX_DEFAULT, D3DX_DEFAULT, UINT(levels), 0, D3DFMT_UNKNOWN,
                                    D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_TRIANGLE, 0, &m_object) == S_OK)
        Controller().AddFile(path);
    if (!m_object)
        return false;
    ApplyAutouse(m_name, m_object, autouse);
    return true;
}

template <>
bool RenderResource<IDirect3DTexture9>::Restore() {
    return RestoreOrCreate(*this);
}

template <>
bool RenderResource<IDirect3DTexture9>::Invalidate() {
    // Managed textures are kept by the runtime across a reset; only default-pool render targets
    // are dropped before it.
    if (m_poolOrOptions == D3DPOOL_DEFAULT)
        ReleaseObject();
    return true;
}

// ---- cube textures -------------------------------------------------------------------------------

template <>
bool RenderResource<IDirect3DCubeTexture9>::Create() {
    std::string file;
    int autouse = 0;
    if (!GetTextureDescription(m_name, file, autouse))
        return false;
    m_poolOrOptions = D3DPOOL_MANAGED;
    std::string path = ResourceController::GetSourceFolder() + file;
    Device* device = ResourceDevice::Get();
    if (const std::vector<uint8_t>* entry = Controller().FindPackEntry(path))
        D3DXCreateCubeTextureFromFileInMemoryEx(device, entry->data(), entry->size(), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_TRIANGLE,
                                                0, &m_object);
    if (!m_object &&
        D3DXCreateCubeTextureFromFileEx(device, path, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                        D3DX_FILTER_NONE, D3DX_FILTER_TRIANGLE, 0, &m_object) == S_OK)
        Controller().AddFile(path);
    // A missing cube texture does not fail the whole creation: the game's fallback is called and
    // true returned with no object. Restore then tries Create again on each reset.
    if (!m_object) {
        Controller().UseCubeTextureFallback();
        return true;
    }
    ApplyAutouse(m_name, m_object, autouse);
    return true;
}

template <>
bool RenderResource<IDirect3DCubeTexture9>::Restore() {
    return RestoreOrCreate(*this);
}

template <>
bool RenderResource<IDirect3DCubeTexture9>::Invalidate() {
    if (m_poolOrOptions == D3DPOOL_DEFAULT)
        ReleaseObject();
    return true;
}

// ---- meshes ------------------------------------------------------------------------------------

template <>
bool RenderResource<ID3DXMesh>::Create() {
    std::string file;
    // A mesh without a description is looked up under its own name, so its file is that name plus
    // ".x" in the mesh folder.
    if (!GetMeshDescription(m_name, file))
        file = m_name;
    // Set before loading because both the in-memory load and the builders read it as the mesh
    // options.
    m_poolOrOptions = D3DXMESH_MANAGED;
    std::string path = ResourceController::GetMeshFolder() + file + ".x";
    Device* device = ResourceDevice::Get();
    if (const std::vector<uint8_t>* entry = Controller().FindPackEntry(path))
        D3DXLoadMeshFromXInMemory(entry->data(), entry->size(), m_poolOrOptions, device, &m_object);
    // Otherwise the .x file on disk is loaded, or the mesh is built and saved; either way its file
    // then joins the pack.
    if (!m_object && MeshBuilder::Instance().LoadOrBuild(*this, file, path))
        Controller().AddFile(path);
    return m_object != nullptr;
}

template <>
bool RenderResource<ID3DXMesh>::Restore() {
    return RestoreOrCreate(*this);
}

template <>
bool RenderResource<ID3DXMesh>::Invalidate() {
    // MANAGED, as Create sets it, lacks the system-memory bit, so built meshes are released here
    // and Restore loads them again through Create.
    if (!(m_poolOrOptions & D3DXMESH_SYSTEMMEM))
        ReleaseObject();
    return true;
}

// ---- effects -----------------------------------------------------------------------------------

template <>
bool RenderResource<ID3DXEffect>::Create() {
    // Effects are named by their file, relative to the source folder; the macro list adds the font
    // and mesh typedefs.
    std::string path = ResourceController::GetSourceFolder() + m_name;
    Device* device = ResourceDevice::Get();
    std::string errors;
    if (const std::vector<uint8_t>* entry = Controller().FindPackEntry(path))
        D3DXCreateEffect(device, entry->data(), entry->size(), kDefinitions, D3DXFX_NOT_CLONEABLE, &m_object, &errors);
    if (!m_object &&
        D3DXCreateEffectFromFile(device, path, kDefinitions, D3DXFX_NOT_CLONEABLE, &m_object, &errors) == S_OK)
        Controller().AddFile(path);
    // The compiler's messages are printed so a broken effect file can be found; Create then
    // reports false.
    if (!m_object)
        std::fprintf(stderr, "resources: effect %s: %s\n", path.c_str(), errors.c_str());
    return m_object != nullptr;
}

template <>
bool RenderResource<ID3DXEffect>::Restore() {
    // An effect is kept across a reset and only told of it; one never made is created here.
    if (!m_object)
        return Create();
    return m_object->OnResetDevice() == S_OK;
}

template <>
bool RenderResource<ID3DXEffect>::Invalidate() {
    // With no effect there is nothing to tell, and false is returned.
    return m_object && m_object->OnLostDevice() == S_OK;
}

// ---- fonts -------------------------------------------------------------------------------------

template <>
bool RenderResource<ID3DXFont>::Create() {
    std::string typeface;
    int size = 0, weight = 0;
    if (!GetFontDescription(m_name, typeface, size, weight) || size == 0)
        return false;
    // The description's weights 1 and 2 stand for bold and extra bold; any other value is passed
    // on as the weight itself.
    if (weight == 1)
        weight = int(FW_BOLD);
    if (weight == 2)
        weight = int(FW_EXTRABOLD);
    D3DXCreateFontA(ResourceDevice::Get(), size, 0, UINT(weight), 1, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, typeface.c_str(), &m_object);
    return m_object != nullptr;
}

template <>
bool RenderResource<ID3DXFont>::Restore() {
    if (!m_object)
        return Create();
    return m_object->OnResetDevice() == S_OK;
}

template <>
bool RenderResource<ID3DXFont>::Invalidate() {
    return m_object && m_object->OnLostDevice() == S_OK;
}

// ---- render-to-surface -------------------------------------------------------------------------

namespace {

// Null when no resource has the name or the one found is not a plain texture.
TextureResource* TextureOf(const std::string& name) {
    return dynamic_cast<TextureResource*>(CacheStorage<IResourceBase>::Instance().Find(name));
}

}  // namespace

template <>
bool RenderResource<ID3DXRenderToSurface>::Create() {
    // Needs the texture of the same name to be created already; otherwise Create returns false.
    TextureResource* texture = TextureOf(m_name);
    if (!texture || !texture->GetObject())
        return false;
    return CreateRenderToSurfaceFor(texture->GetObject(), m_object);
}

// Made again when its texture is gone or changed its format (the back-buffer format may change on a reset).
template <>
bool RenderResource<ID3DXRenderToSurface>::Restore() {
    TextureResource* texture = TextureOf(m_name);
    D3DSURFACE_DESC surface;
    D3DXRTS_DESC own;
    // The object is kept only while its texture exists and both report the same format; otherwise
    // it is released and made again from the texture's current top level.
    bool matches = texture && texture->GetObject() && texture->GetObject()->GetLevelDesc(0, &surface) == S_OK &&
                   m_object && m_object->GetDesc(&own) == S_OK && own.Format == surface.Format;
    if (!matches)
        ReleaseObject();
    // A surviving object is only told of the reset.
    if (m_object)
        return m_object->OnResetDevice() == S_OK;
    return Create();
}

template <>
bool RenderResource<ID3DXRenderToSurface>::Invalidate() {
    return m_object && m_object->OnLostDevice() == S_OK;
}
