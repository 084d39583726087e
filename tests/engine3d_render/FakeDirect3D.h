// A Direct3D object and device whose answers a test sets, and an application that records the callbacks.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine3d/render/IRenderApplication.h"
#include "platform/gfx/Direct3D.h"

// Device whose Reset answers a test queues up. A successful Reset stores the new presentation
// parameters, and the description getters read back the size and format from them.
class FakeDevice : public gfx::Device {
public:
    // Results that Reset hands out, front first, one per call; once the queue is empty each Reset
    // succeeds. For example {E_FAIL} fails the next Reset and lets later ones succeed.
    std::deque<gfx::HRESULT> resetResults;
    // Set by FakeDirect3D::CreateDevice and replaced by each successful Reset; GetBackBufferDesc
    // reads format, width and height from here.
    gfx::D3DPRESENT_PARAMETERS params;

    gfx::HRESULT Reset(gfx::D3DPRESENT_PARAMETERS* p) override {
        gfx::HRESULT result = gfx::S_OK;
        if (!resetResults.empty()) {
            result = resetResults.front();
            resetResults.pop_front();
        }
        // A failed Reset keeps the old parameters and does not call EndLoss, so the context has to
        // recover some other way, such as by making a new device.
        if (gfx::Succeeded(result)) {
            params = *p;
            EndLoss();
        }
        return result;
    }
    // Fails with D3DERR_DEVICELOST whenever IsLost() is true, which is how a simulated loss
    // reaches the context's render loop.
    gfx::HRESULT Present() override { return IsLost() ? gfx::D3DERR_DEVICELOST : gfx::S_OK; }
    // Echoes the stored parameters so a test can check the size that CreateDevice or the last
    // Reset asked for; the buffer index is ignored.
    gfx::HRESULT GetBackBufferDesc(gfx::UINT, gfx::D3DSURFACE_DESC* desc) override {
        desc->Format = params.BackBufferFormat;
        desc->Width = params.BackBufferWidth;
        desc->Height = params.BackBufferHeight;
        return gfx::S_OK;
    }
    // Render target and back buffer give the same description.
    gfx::HRESULT GetRenderTargetDesc(gfx::DWORD, gfx::D3DSURFACE_DESC* desc) override {
        return GetBackBufferDesc(0, desc);
    }
    // Fixed at 1024x768 at 60 Hz, whatever FakeDirect3D::mode holds.
    gfx::HRESULT GetDisplayMode(gfx::UINT, gfx::D3DDISPLAYMODE* mode) override {
        *mode = gfx::D3DDISPLAYMODE{1024, 768, 60, gfx::D3DFMT_X8R8G8B8};
        return gfx::S_OK;
    }
    // DeviceType is set to HAL and every other cap is zeroed.
    gfx::HRESULT GetDeviceCaps(gfx::D3DCAPS9* caps) override {
        *caps = gfx::D3DCAPS9{};
        caps->DeviceType = gfx::D3DDEVTYPE_HAL;
        return gfx::S_OK;
    }
    gfx::HRESULT Clear(gfx::DWORD, const gfx::D3DRECT*, gfx::DWORD, gfx::D3DCOLOR, float, gfx::DWORD) override {
        return gfx::S_OK;
    }
    gfx::HRESULT BeginScene() override { return gfx::S_OK; }
    gfx::HRESULT EndScene() override { return gfx::S_OK; }
    gfx::HRESULT SetViewport(const gfx::D3DVIEWPORT9*) override { return gfx::S_OK; }
    // Succeeds with no pixels, so a caller that takes the last pixel has to handle an empty list.
    gfx::HRESULT ReadBackBuffer(std::vector<gfx::D3DCOLOR>* pixels) override {
        pixels->clear();
        return gfx::S_OK;
    }
};

// Answers its capability questions from public fields that a test may change before the context
// enumerates. Each device it creates is appended to devices.
class FakeDirect3D : public gfx::Direct3D {
public:
    // Returned by GetAdapterDisplayMode; a windowed CheckDeviceType accepts only this format as
    // the display format.
    gfx::D3DDISPLAYMODE mode{1024, 768, 60, gfx::D3DFMT_X8R8G8B8};
    // Device types for which GetDeviceCaps succeeds; any other type gets D3DERR_NOTAVAILABLE.
    std::set<gfx::D3DDEVTYPE> typesWithCaps{gfx::D3DDEVTYPE_HAL};
    // When false, DevCaps is reported as 0, with no hardware transform and lighting.
    bool hardwareVertexProcessing = true;
    gfx::UINT intervals = gfx::D3DPRESENT_INTERVAL_IMMEDIATE | gfx::D3DPRESENT_INTERVAL_ONE;
    // Device types on which (display, back buffer) pairs pass; empty set: the table below for every type.
    std::set<gfx::D3DDEVTYPE> typesWithFormats{gfx::D3DDEVTYPE_HAL, gfx::D3DDEVTYPE_REF, gfx::D3DDEVTYPE_SW};
    // Back-buffer formats accepted by CheckDeviceType, and by CheckDeviceFormat when the usage is
    // not depth-stencil.
    std::set<gfx::D3DFORMAT> backBuffers{gfx::D3DFMT_X8R8G8B8, gfx::D3DFMT_A8R8G8B8, gfx::D3DFMT_R5G6B5};
    // Depth formats accepted by CheckDeviceFormat with depth-stencil usage and by
    // CheckDepthStencilMatch.
    std::set<gfx::D3DFORMAT> depths{gfx::D3DFMT_D16, gfx::D3DFMT_D24X8, gfx::D3DFMT_D24S8};
    // CreateDevice results, front first; a failed one returns before any device is made, and a
    // success or an empty queue makes one. For example {E_FAIL, E_FAIL} fails the next two
    // creations.
    std::deque<gfx::HRESULT> createResults;
    // Every device made, in order, so size() counts creations and back() is the newest.
    std::vector<std::shared_ptr<FakeDevice>> devices;

    gfx::UINT GetAdapterCount() override { return 1; }
    gfx::HRESULT GetAdapterDisplayMode(gfx::UINT, gfx::D3DDISPLAYMODE* m) override {
        *m = mode;
        return gfx::S_OK;
    }
    gfx::HRESULT GetDeviceCaps(gfx::UINT adapter, gfx::D3DDEVTYPE type, gfx::D3DCAPS9* caps) override {
        if (!typesWithCaps.count(type))
            return gfx::D3DERR_NOTAVAILABLE;
        *caps = gfx::D3DCAPS9{};
        caps->DeviceType = type;
        caps->AdapterOrdinal = adapter;
        caps->DevCaps = hardwareVertexProcessing ? gfx::D3DDEVCAPS_HWTRANSFORMANDLIGHT : 0;
        caps->PresentationIntervals = intervals;
        return gfx::S_OK;
    }
    // Windowed, with mode X8R8G8B8: display X8R8G8B8 and back buffer A8R8G8B8 pass. Full screen
    // accepts X8R8G8B8 or R5G6B5 displays whatever the mode is, but R5G6B5 with an X8R8G8B8 back
    // buffer fails the pair rule.
    gfx::HRESULT CheckDeviceType(gfx::UINT, gfx::D3DDEVTYPE type, gfx::D3DFORMAT display, gfx::D3DFORMAT backBuffer,
                                 gfx::BOOL windowed) override {
        bool displayOk =
            windowed ? display == mode.Format : (display == gfx::D3DFMT_X8R8G8B8 || display == gfx::D3DFMT_R5G6B5);
        bool pass = typesWithFormats.count(type) && displayOk && backBuffers.count(backBuffer) &&
                    (display == backBuffer || (display == gfx::D3DFMT_X8R8G8B8 && backBuffer == gfx::D3DFMT_A8R8G8B8));
        return pass ? gfx::S_OK : gfx::D3DERR_NOTAVAILABLE;
    }
    // Only usage and format decide the answer; adapter, type, adapter format and resource type are
    // ignored.
    gfx::HRESULT CheckDeviceFormat(gfx::UINT, gfx::D3DDEVTYPE, gfx::D3DFORMAT, gfx::DWORD usage, gfx::D3DRESOURCETYPE,
                                   gfx::D3DFORMAT format) override {
        if (usage & gfx::D3DUSAGE_DEPTHSTENCIL)
            return depths.count(format) ? gfx::S_OK : gfx::D3DERR_NOTAVAILABLE;
        return backBuffers.count(format) ? gfx::S_OK : gfx::D3DERR_NOTAVAILABLE;
    }
    gfx::HRESULT CheckDepthStencilMatch(gfx::UINT, gfx::D3DDEVTYPE, gfx::D3DFORMAT, gfx::D3DFORMAT,
                                        gfx::D3DFORMAT depth) override {
        return depths.count(depth) ? gfx::S_OK : gfx::D3DERR_NOTAVAILABLE;
    }
    gfx::HRESULT CreateDevice(gfx::UINT, gfx::D3DDEVTYPE, win::HWND, gfx::DWORD, gfx::D3DPRESENT_PARAMETERS* params,
                              std::shared_ptr<gfx::Device>* device) override {
        if (!createResults.empty()) {
            gfx::HRESULT result = createResults.front();
            createResults.pop_front();
            if (gfx::Failed(result))
                return result;
        }
        // The new device starts with the requested parameters, so its back-buffer description is
        // right before any Reset.
        auto made = std::make_shared<FakeDevice>();
        made->params = *params;
        devices.push_back(made);
        *device = made;
        return gfx::S_OK;
    }
};

// Application that logs each callback by name. OnCreateDevice and OnResetDevice return queued
// answers, and true once their queue is empty.
class RecordingApplication : public IRenderApplication {
public:
    // Callback names in call order; MsgProc is not recorded.
    std::vector<std::string> calls;
    std::deque<bool> createAnswers;
    std::deque<bool> resetAnswers;

    bool OnCreateDevice() override { return Answer("OnCreateDevice", createAnswers); }
    bool OnResetDevice() override { return Answer("OnResetDevice", resetAnswers); }
    void OnLostDevice() override { calls.push_back("OnLostDevice"); }
    void OnDestroyDevice() override { calls.push_back("OnDestroyDevice"); }
    void FrameMove(bool) override { calls.push_back("FrameMove"); }
    void FrameRender() override { calls.push_back("FrameRender"); }
    void MsgProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) override {}

    // Hands back the log so far and leaves it empty, so each check sees only the calls since the
    // previous Take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    // The name is logged before the answer is consumed, so a callback that returns false still
    // shows up in the log.
    bool Answer(const char* name, std::deque<bool>& answers) {
        calls.push_back(name);
        if (answers.empty())
            return true;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
