// The device settings search: completes a DeviceSettings record from the adapter's display mode, the
// format tables and the device's capabilities. Reads the Direct3D object through RenderContext.
#pragma once

#include <vector>

#include "common/Singleton.h"
#include "engine3d/render/DeviceSettings.h"
#include "platform/gfx/Caps.h"

class DeviceHardware : public Singleton<DeviceHardware> {
public:
    // Defaults (keeping the device window, windowed flag and behaviour flags), then the checks.
    bool FindSettings(DeviceSettings& settings);
    bool BuildDefaultSettings(DeviceSettings& settings);
    bool CompleteSettings(DeviceSettings& settings);

    bool CheckAdapter(DeviceSettings& settings, bool fix);
    bool CheckFormats(DeviceSettings& settings, bool fix);
    bool CheckDepthFormats(DeviceSettings& settings, bool fix);
    bool CheckBackBufferSize(DeviceSettings& settings, bool fix);
    bool CheckMultiSample(DeviceSettings& settings, bool fix);
    bool CheckPresentInterval(DeviceSettings& settings, bool fix);

    // The capabilities of the settings' adapter and device type can be read.
    bool CheckDeviceType(const DeviceSettings& settings, gfx::D3DCAPS9* caps);
    bool CheckDepthStencil(const DeviceSettings& settings, gfx::D3DFORMAT depthFormat);
    bool CheckDepthFormat(gfx::UINT adapter, gfx::D3DDEVTYPE type, gfx::D3DFORMAT adapterFormat,
                          gfx::D3DFORMAT renderTargetFormat, gfx::D3DFORMAT depthFormat);
    bool FindBackBufferFormat(DeviceSettings& settings);
    // HAL to REF, REF to SW; false after SW or when the next type answers no capabilities.
    bool NextDeviceType(DeviceSettings& settings);
    static int GetChannelBits(gfx::D3DFORMAT format);

protected:
    DeviceHardware();

private:
    struct FormatEntry {
        gfx::D3DFORMAT format;
        bool fullScreenDisplay;
        bool windowedDisplay;
        bool backBuffer;
    };
    struct DepthEntry {
        gfx::D3DFORMAT format;
        int depthBits;
        int stencilBits;
    };

    bool FormatsPass(DeviceSettings& settings);
    bool PairPasses(const DeviceSettings& settings);
    static void ChooseVertexProcessing(DeviceSettings& settings, const gfx::D3DCAPS9& caps);

    std::vector<FormatEntry> m_formats;
    std::vector<DepthEntry> m_depthFormats;
};
