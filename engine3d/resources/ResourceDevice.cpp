/*
 * Keeps the attached device, its back-buffer format and its depth-format finder in one
 * function-local static, so every static accessor of ResourceDevice reads the same state.
 */
#include "engine3d/resources/ResourceDevice.h"

#include <utility>

namespace {

struct Attached {
    gfx::Device* device = nullptr;
    gfx::D3DFORMAT backBufferFormat = gfx::D3DFMT_UNKNOWN;
    ResourceDevice::DepthFormatFinder findDepthFormat;
};

Attached& Current() {
    static Attached attached;
    return attached;
}

}  // namespace

gfx::Device* ResourceDevice::Get() { return Current().device; }

gfx::D3DFORMAT ResourceDevice::BackBufferFormat() { return Current().backBufferFormat; }

gfx::D3DFORMAT ResourceDevice::DepthStencilFormat(gfx::D3DFORMAT renderTargetFormat) {
    const Attached& attached = Current();
    // With no finder attached, as after Detach, the answer is D3DFMT_UNKNOWN.
    return attached.findDepthFormat ? attached.findDepthFormat(renderTargetFormat) : gfx::D3DFMT_UNKNOWN;
}

void ResourceDevice::Attach(gfx::Device* device, gfx::D3DFORMAT backBufferFormat, DepthFormatFinder findDepthFormat) {
    // All three fields are overwritten together, so no mix of old and new state remains.
    Current() = Attached{device, backBufferFormat, std::move(findDepthFormat)};
}

void ResourceDevice::Detach() { Current() = Attached{}; }
