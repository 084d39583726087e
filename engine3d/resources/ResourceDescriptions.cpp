/*
 * Reads resource settings stored as annotations on the main effect's parameters, and creates
 * render-target textures and their render-to-surface helpers on the attached device. Each reader
 * looks up the parameter named after the resource through FindResourceDescription, then reads
 * annotations with GetStringAnnotation or GetIntAnnotation, and each of these fetches the main
 * effect again from ResourceController. The readers chain their reads with &&, so they stop at the
 * first failing annotation: later outputs stay untouched, while earlier ones may already be
 * written. The creation functions need ResourceDevice to hold a device and fail while it holds
 * none.
 */
#include "engine3d/resources/ResourceDescriptions.h"

#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/ResourceDevice.h"

namespace {

// Null when the controller holds no main effect; otherwise whatever object that effect holds.
gfx::ID3DXEffect* MainEffect() {
    EffectResource* effect = ResourceController::Instance().GetMainEffect();
    return effect ? effect->GetObject() : nullptr;
}

}  // namespace

gfx::D3DXHANDLE FindResourceDescription(const std::string& name) {
    gfx::ID3DXEffect* effect = MainEffect();
    // A null parent handle makes D3DX search the effect's top-level parameters.
    return effect ? effect->GetParameterByName(nullptr, name.c_str()) : nullptr;
}

bool GetStringAnnotation(gfx::D3DXHANDLE parameter, const char* key, std::string& text, const char* defaultText) {
    gfx::ID3DXEffect* effect = MainEffect();
    if (!effect || !parameter)
        return false;
    gfx::D3DXHANDLE annotation = effect->GetAnnotationByName(parameter, key);
    if (!annotation) {
        if (!defaultText)
            return false;
        text = defaultText;
        return true;
    }
    const char* value = nullptr;
    // The default covers only an absent annotation: a failing GetString or an empty string fails
    // even when defaultText is given.
    if (effect->GetString(annotation, &value) != gfx::S_OK || !value || !*value)
        return false;
    text = value;
    return true;
}

bool GetIntAnnotation(gfx::D3DXHANDLE parameter, const char* key, int& value, const int* defaultValue) {
    gfx::ID3DXEffect* effect = MainEffect();
    if (!effect || !parameter)
        return false;
    gfx::D3DXHANDLE annotation = effect->GetAnnotationByName(parameter, key);
    // Cases: absent with a default of 0 stores 0 and returns true; present but unreadable stores
    // the default and returns false; absent with no default leaves value untouched and returns
    // false.
    if (annotation && effect->GetInt(annotation, &value) == gfx::S_OK)
        return true;
    if (defaultValue)
        value = *defaultValue;
    return !annotation && defaultValue;
}

bool GetMeshDescription(const std::string& name, std::string& file) {
    gfx::D3DXHANDLE description = FindResourceDescription(name);
    // The mesh's own name is the default file, so a mesh "Table" with no "file" annotation yields
    // file "Table".
    return description && GetStringAnnotation(description, "file", file, name.c_str());
}

bool GetTextureDescription(const std::string& name, std::string& file, int& autouse) {
    gfx::D3DXHANDLE description = FindResourceDescription(name);
    const int off = 0;
    // The file is required here, while autouse falls back to 0 when its annotation is absent.
    return description && GetStringAnnotation(description, "file", file, nullptr) &&
           GetIntAnnotation(description, "autouse", autouse, &off);
}

bool GetFontDescription(const std::string& name, std::string& typeface, int& size, int& weight) {
    gfx::D3DXHANDLE description = FindResourceDescription(name);
    const int normal = 0;
    // The size is required; the typeface falls back to "Arial" and the weight to 0.
    return description && GetStringAnnotation(description, "typeface", typeface, "Arial") &&
           GetIntAnnotation(description, "size", size, nullptr) &&
           GetIntAnnotation(description, "weight", weight, &normal);
}

bool GetMipLevels(const std::string& name, int& levels) {
    gfx::D3DXHANDLE description = FindResourceDescription(name);
    const int fullChain = 0;
    return description && GetIntAnnotation(description, "miplevels", levels, &fullChain);
}

bool GetRenderTargetSize(const std::string& name, int& width, int& height) {
    gfx::D3DXHANDLE description = FindResourceDescription(name);
    // Width is written before height is read, so a failing "size_cy" still leaves width changed.
    return description && GetIntAnnotation(description, "size_cx", width, nullptr) &&
           GetIntAnnotation(description, "size_cy", height, nullptr);
}

bool CreateRenderTargetTexture(int width, int height, gfx::IDirect3DTexture9*& texture) {
    gfx::Device* device = ResourceDevice::Get();
    // Non-positive sizes are rejected before the UINT casts, which would turn a negative size into
    // a huge one.
    if (!device || width <= 0 || height <= 0)
        return false;
    gfx::D3DFORMAT format = ResourceDevice::BackBufferFormat();
    // Asks for a single mip level; the second attempt drops the render-target usage and keeps
    // everything else.
    if (gfx::D3DXCreateTexture(device, gfx::UINT(width), gfx::UINT(height), 1, gfx::D3DUSAGE_RENDERTARGET, format,
                               gfx::D3DPOOL_DEFAULT, &texture) == gfx::S_OK)
        return true;
    return gfx::D3DXCreateTexture(device, gfx::UINT(width), gfx::UINT(height), 1, 0, format, gfx::D3DPOOL_DEFAULT,
                                  &texture) == gfx::S_OK;
}

bool CreateRenderToSurfaceFor(gfx::IDirect3DTexture9* texture, gfx::ID3DXRenderToSurface*& object) {
    gfx::Device* device = ResourceDevice::Get();
    gfx::D3DSURFACE_DESC desc;
    if (!device || !texture || texture->GetLevelDesc(0, &desc) != gfx::S_OK)
        return false;
    // The depth format comes from the attached finder for the texture's own format, or
    // D3DFMT_UNKNOWN when no finder is attached.
    gfx::D3DFORMAT depth = ResourceDevice::DepthStencilFormat(desc.Format);
    // The 1 asks D3DX for a depth-stencil surface in that format.
    return gfx::D3DXCreateRenderToSurface(device, desc.Width, desc.Height, desc.Format, 1, depth, &object) == gfx::S_OK;
}
