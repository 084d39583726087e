// The settings search on a table of adapter answers.
#include <gtest/gtest.h>

#include "FakeDirect3D.h"
#include "engine3d/render/DeviceHardware.h"
#include "engine3d/render/RenderContext.h"

using namespace gfx;

namespace {

// The inputs describe what the fake adapter answers; the fields from found onwards are the
// expected result, compared only when found is true.
struct SearchCase {
    const char* name;
    D3DFORMAT desktop;
    bool windowed;
    std::set<D3DFORMAT> depths;
    std::set<D3DDEVTYPE> typesWithCaps;
    std::set<D3DDEVTYPE> typesWithFormats;
    bool hardwareVertexProcessing;
    // Bitmask of the presentation intervals the adapter offers, for example IMM | 1.
    UINT intervals;
    bool found;
    D3DFORMAT adapterFormat, backBufferFormat, depthFormat;
    D3DDEVTYPE type;
    DWORD vertexProcessing;
    UINT interval;
};

const std::set<D3DDEVTYPE> kAll{D3DDEVTYPE_HAL, D3DDEVTYPE_REF, D3DDEVTYPE_SW};
const std::set<D3DDEVTYPE> kHal{D3DDEVTYPE_HAL};
const std::set<D3DFORMAT> kUsual{D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
constexpr DWORD HW = D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD SW = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
constexpr UINT IMM = D3DPRESENT_INTERVAL_IMMEDIATE;
constexpr UINT DEF = D3DPRESENT_INTERVAL_DEFAULT;

// Each std::set orders its formats by enum value, so the listing order of depths in a case does
// not matter; the case names state the preference the search must show.
const SearchCase kCases[] = {
    {"32-bit desktop in a window", D3DFMT_X8R8G8B8, true, kUsual, kHal, kAll, true, IMM | 1, true, D3DFMT_X8R8G8B8,
     D3DFMT_X8R8G8B8, D3DFMT_D24X8, D3DDEVTYPE_HAL, HW, IMM},
    {"D32 offered wins",
     D3DFMT_X8R8G8B8,
     false,
     {D3DFMT_D16, D3DFMT_D32, D3DFMT_D24S8},
     kHal,
     kAll,
     true,
     IMM,
     true,
     D3DFMT_X8R8G8B8,
     D3DFMT_X8R8G8B8,
     D3DFMT_D32,
     D3DDEVTYPE_HAL,
     HW,
     IMM},
    {"16-bit desktop in full screen",
     D3DFMT_R5G6B5,
     false,
     {D3DFMT_D16, D3DFMT_D32},
     kHal,
     kAll,
     true,
     IMM,
     true,
     D3DFMT_X8R8G8B8,
     D3DFMT_X8R8G8B8,
     D3DFMT_D32,
     D3DDEVTYPE_HAL,
     HW,
     IMM},
    {"16-bit desktop in a window",
     D3DFMT_R5G6B5,
     true,
     {D3DFMT_D16, D3DFMT_D32},
     kHal,
     kAll,
     true,
     IMM,
     true,
     D3DFMT_R5G6B5,
     D3DFMT_R5G6B5,
     D3DFMT_D16,
     D3DDEVTYPE_HAL,
     HW,
     IMM},
    {"no 32-bit depth: D24X8 before D24S8",
     D3DFMT_X8R8G8B8,
     false,
     {D3DFMT_D24S8, D3DFMT_D16, D3DFMT_D24X8},
     kHal,
     kAll,
     true,
     IMM,
     true,
     D3DFMT_X8R8G8B8,
     D3DFMT_X8R8G8B8,
     D3DFMT_D24X8,
     D3DDEVTYPE_HAL,
     HW,
     IMM},
    {"HAL without capabilities falls back to REF",
     D3DFMT_X8R8G8B8,
     true,
     kUsual,
     {D3DDEVTYPE_REF},
     kAll,
     true,
     IMM,
     true,
     D3DFMT_X8R8G8B8,
     D3DFMT_X8R8G8B8,
     D3DFMT_D24X8,
     D3DDEVTYPE_REF,
     HW,
     IMM},
    {"no hardware transform: software vertex processing", D3DFMT_X8R8G8B8, true, kUsual, kHal, kAll, false, IMM, true,
     D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24X8, D3DDEVTYPE_HAL, SW, IMM},
    {"no immediate interval", D3DFMT_X8R8G8B8, true, kUsual, kHal, kAll, true, 1, true, D3DFMT_X8R8G8B8,
     D3DFMT_X8R8G8B8, D3DFMT_D24X8, D3DDEVTYPE_HAL, HW, DEF},
    {"formats only on REF",
     D3DFMT_X8R8G8B8,
     true,
     kUsual,
     kAll,
     {D3DDEVTYPE_REF},
     true,
     IMM,
     true,
     D3DFMT_X8R8G8B8,
     D3DFMT_X8R8G8B8,
     D3DFMT_D24X8,
     D3DDEVTYPE_REF,
     HW,
     IMM},
    {"no format on any type",
     D3DFMT_X8R8G8B8,
     true,
     kUsual,
     kAll,
     {},
     true,
     IMM,
     false,
     D3DFMT_UNKNOWN,
     D3DFMT_UNKNOWN,
     D3DFMT_UNKNOWN,
     D3DDEVTYPE_HAL,
     0,
     0},
    {"no depth format",
     D3DFMT_X8R8G8B8,
     true,
     {},
     kHal,
     kAll,
     true,
     IMM,
     false,
     D3DFMT_UNKNOWN,
     D3DFMT_UNKNOWN,
     D3DFMT_UNKNOWN,
     D3DDEVTYPE_HAL,
     0,
     0},
    {"no device type answers",
     D3DFMT_X8R8G8B8,
     true,
     kUsual,
     {},
     kAll,
     true,
     IMM,
     false,
     D3DFMT_UNKNOWN,
     D3DFMT_UNKNOWN,
     D3DFMT_UNKNOWN,
     D3DDEVTYPE_HAL,
     0,
     0},
};

}  // namespace

TEST(DeviceHardware, SettingsSearchOnATableOfAdapterAnswers) {
    RenderContext& context = RenderContext::Instance();
    for (const SearchCase& c : kCases) {
        FakeDirect3D* fake = nullptr;
        // c and fake are captured by reference; ownership of the fake passes to the context while
        // fake keeps a raw pointer to it.
        context.SetDirect3DFactory([&fake, &c](UINT) -> std::unique_ptr<Direct3D> {
            auto made = std::make_unique<FakeDirect3D>();
            made->mode.Format = c.desktop;
            made->depths = c.depths;
            made->typesWithCaps = c.typesWithCaps;
            made->typesWithFormats = c.typesWithFormats;
            made->hardwareVertexProcessing = c.hardwareVertexProcessing;
            made->intervals = c.intervals;
            fake = made.get();
            return made;
        });
        // CreateDirect3D calls the factory above, so each case gets a fresh fake.
        ASSERT_TRUE(context.CreateDirect3D()) << c.name;
        DeviceSettings settings;
        settings.presentParameters.Windowed = c.windowed ? 1 : 0;
        settings.behaviourFlags = D3DCREATE_FPU_PRESERVE;
        bool found = DeviceHardware::Instance().FindSettings(settings);
        EXPECT_EQ(found, c.found) << c.name;
        if (found) {
            const D3DPRESENT_PARAMETERS& pp = settings.presentParameters;
            EXPECT_EQ(settings.adapterFormat, c.adapterFormat) << c.name;
            EXPECT_EQ(pp.BackBufferFormat, c.backBufferFormat) << c.name;
            EXPECT_EQ(pp.AutoDepthStencilFormat, c.depthFormat) << c.name;
            EXPECT_EQ(settings.deviceType, c.type) << c.name;
            // Only the vertex-processing bits are compared.
            EXPECT_EQ(settings.behaviourFlags & (HW | SW), c.vertexProcessing) << c.name;
            EXPECT_TRUE(settings.behaviourFlags & D3DCREATE_FPU_PRESERVE) << c.name;
            EXPECT_EQ(pp.PresentationInterval, c.interval) << c.name;
            // The back buffer is 0 wide in a window and 1024 wide in full screen.
            EXPECT_EQ(pp.BackBufferWidth, c.windowed ? 0u : 1024u) << c.name;
            EXPECT_EQ(pp.BackBufferCount, 1u) << c.name;
        }
        // Closing the context and emptying the message queue lets each case start without leftover
        // window messages.
        context.Close();
        win::MSG msg;
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
    }
    // Restores the real factory for the tests that follow.
    context.SetDirect3DFactory(&Direct3DCreate9);
}

TEST(DeviceHardware, ChannelBitsOfFormats) {
    // Each result equals the narrowest colour channel of its format (A8R3G3B2 gives 2); a depth
    // format gives 0.
    EXPECT_EQ(DeviceHardware::GetChannelBits(D3DFMT_X8R8G8B8), 8);
    EXPECT_EQ(DeviceHardware::GetChannelBits(D3DFMT_R5G6B5), 5);
    EXPECT_EQ(DeviceHardware::GetChannelBits(D3DFMT_A4R4G4B4), 4);
    EXPECT_EQ(DeviceHardware::GetChannelBits(D3DFMT_A8R3G3B2), 2);
    EXPECT_EQ(DeviceHardware::GetChannelBits(D3DFMT_A2R10G10B10), 10);
    EXPECT_EQ(DeviceHardware::GetChannelBits(D3DFMT_A16B16G16R16), 16);
    EXPECT_EQ(DeviceHardware::GetChannelBits(D3DFMT_D24S8), 0);
}
