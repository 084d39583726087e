// What the player sees, held against reference pictures: the whole module built from a practice record
// as the program builds it, drawn at 1024 x 768 on the offscreen device in three views (the intro's
// flight, the aiming camera, the break with the balls running), each stepped by fixed frame times so
// that every run draws the same frame. A speed-up of the drawing must not change these pictures beyond
// the rasteriser's rounding: a lamp, a reflection or a shadow that goes missing fails here.
//
// The references in reference/ are the pictures reduced to a quarter of their width and height (the mean
// of each 4 x 4 block), which keeps them small and evens out single pixels along edges. Each run writes
// its own reduced pictures and the full ones beside the test binary's folder; a reference is renewed by
// copying the reduced picture over it, and only after looking at both.
#include "game3d/balls/Balls.h"
#include "game3d/module/ModuleStartup.h"
#include "game3d/module/ModuleTestDriver.h"
#include "game3d/module/RenderSystem.h"
#include "game3d/view/Cinematograph.h"
#include "engine3d/render/RenderContext.h"
#include "platform/draw2d/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024, kHeight = 768, kReduction = 4;
constexpr double kFrameTime = 1.0 / 60.0;

// A picture reduced by kReduction in each direction, as packed ARGB.
struct Reduced {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

Reduced Reduce(const std::vector<uint32_t>& pixels, int width, int height) {
    Reduced out{width / kReduction, height / kReduction, {}};
    out.argb.resize(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kReduction; ++dy)
                for (int dx = 0; dx < kReduction; ++dx) {
                    const uint32_t p = pixels[size_t(y * kReduction + dy) * width + x * kReduction + dx];
                    sum[0] += (p >> 16) & 0xFF, sum[1] += (p >> 8) & 0xFF, sum[2] += p & 0xFF;
                }
            constexpr uint32_t n = kReduction * kReduction;
            out.argb[size_t(y) * out.width + x] =
                0xFF000000u | ((sum[0] + n / 2) / n) << 16 | ((sum[1] + n / 2) / n) << 8 | ((sum[2] + n / 2) / n);
        }
    return out;
}

// How far two reduced pictures are apart: the largest difference of one channel anywhere, the mean
// difference over all channels, and the share of places that differ by more than kNoticeable.
struct Difference {
    int largest = 0;
    double mean = 0.0;
    double noticeableShare = 0.0;
};
constexpr int kNoticeable = 12;

Difference Compare(const Reduced& a, const draw2d::Image& b) {
    Difference d;
    size_t noticeable = 0;
    double total = 0.0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.argb[size_t(y) * a.width + x], q = b.Pixel(x, y);
            int worst = 0;
            for (int shift : {16, 8, 0}) {
                const int diff = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
                worst = std::max(worst, diff);
                total += diff;
            }
            d.largest = std::max(d.largest, worst);
            noticeable += worst > kNoticeable;
        }
    const double places = double(a.width) * a.height;
    d.mean = total / (places * 3.0);
    d.noticeableShare = double(noticeable) / places;
    return d;
}

class ModulePicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = fs::temp_directory_path() / ("pv module pictures " + std::to_string(::getpid()));
        fs::create_directories(s_folder);
        for (const char* entry : {"Fonts", "Images"})
            fs::create_symlink(fs::path(PV_DIST_DIR) / entry, s_folder / entry);
        // A copy: the module keeps the meshes it builds in "BuilderData/".
        fs::copy(fs::path(PV_DIST_DIR) / "BuilderData", s_folder / "BuilderData", fs::copy_options::recursive);
        fs::current_path(s_folder);
        // The test mode strikes the break when asked: a full-power shot at the rack's apex.
        std::ofstream(s_folder / "script.txt") << "shoot 1 6000\n";
        setenv("PV_MODULE_SCRIPT", (s_folder / "script.txt").c_str(), 1);
        setenv("LP_NUM_THREADS", "2", 0);
        InitialData record = InitialData::ModuleDefault();
        record.GameKind = GameKindPool;
        record.RoomStyle = 0;
        InitialData::SetName(record.PlayerAName, "Alice");
        InitialData::SetName(record.PlayerBName, "Bob");
        for (size_t i = 0; i < InitialData::RackSize; ++i)
            record.RackSequence[i] = static_cast<uint32_t>(7919 * (i + 3) % 32768);
        s_ready = Module().BuildGame(record) && RenderSystem::Instance().Create(ModuleStartup::MakeCameraRoom());
        if (s_ready)
            Module().StartPlaying();
    }

    // Built once: the module's singletons cannot be built twice in one process.
    static ModuleStartup& Module() {
        static ModuleStartup module;
        return module;
    }

    // The module lives to the end of the process; only the folder goes.
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(s_folder, ignored);
    }

    void SetUp() override { ASSERT_TRUE(s_ready); }

    static void Advance(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kFrameTime)
            RenderSystem::Instance().FrameStep(kFrameTime, true);
    }

    // Draws the frame, keeps it (full and reduced) beside the build's other pictures, and holds it
    // against its reference.
    static void ExpectLikeReference(const std::string& name) {
        RenderSystem::Instance().FrameRender();
        std::vector<uint32_t> pixels;
        ASSERT_EQ(RenderContext::GetDevice()->ReadBackBuffer(&pixels), gfx::S_OK);
        ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
        const std::string out = std::string(PV_BIN_DIR) + "/../game3d_module_pictures_";
        ASSERT_TRUE(draw2d::Image::FromArgb(pixels.data(), kWidth, kHeight).SavePng(out + name + ".png"));
        const Reduced reduced = Reduce(pixels, kWidth, kHeight);
        ASSERT_TRUE(draw2d::Image::FromArgb(reduced.argb.data(), reduced.width, reduced.height)
                        .SavePng(out + name + "_reduced.png"));
        const draw2d::Image reference = draw2d::Image::FromFile(
            std::string(PV_SOURCE_DIR) + "/tests/game3d_module_pictures/reference/" + name + ".png");
        ASSERT_EQ(reference.Width(), reduced.width) << name;
        ASSERT_EQ(reference.Height(), reduced.height) << name;
        const Difference d = Compare(reduced, reference);
        // The rasteriser's rounding and filtering move a few places by a few steps; a lost light, shadow or
        // highlight moves a patch by far more.
        EXPECT_LE(d.largest, 40) << name;
        EXPECT_LE(d.mean, 1.0) << name;
        EXPECT_LE(d.noticeableShare, 0.002) << name;
    }

    static inline fs::path s_folder;
    static inline bool s_ready = false;
};

// In order: the intro's flight over the table, then the aiming camera once it has ended, then the break.
TEST_F(ModulePicturesTest, IntroAimingAndBreakLookAsBefore) {
    ASSERT_TRUE(Cinematograph::Instance().IsPlaying());
    Advance(1.5);
    ExpectLikeReference("intro");

    Cinematograph::Instance().Update(60.0, false);
    Advance(1.0);
    ASSERT_FALSE(Cinematograph::Instance().IsPlaying());
    ExpectLikeReference("aiming");

    ASSERT_TRUE(ModuleTestDriver::CanStrike()) << ModuleTestDriver::DescribeState();
    ModuleTestDriver::Instance().Step();
    Advance(0.4);
    ASSERT_TRUE(Balls::Instance().IsMoving());
    ExpectLikeReference("break");
}

}  // namespace
