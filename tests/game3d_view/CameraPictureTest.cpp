// The assembled pool scene seen from the aiming camera behind a cue ball and from the intro's first
// pose, written as PNGs into the build folder.
#include "tests/support/world/SceneFixture.h"

#include "game3d/view/CameraServices.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlayerPersonCamera.h"
#include "platform/draw2d/Image.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct StillBall : CameraServices {
    gfx::D3DXVECTOR3 cueBall;
    bool IsOnline() const override { return false; }
    bool IsCurrentRemote() const override { return false; }
    bool IsOtherRemote() const override { return false; }
    uint32_t CurrentPlayerIndex() const override { return 0; }
    bool IsComputerOnTurn() const override { return false; }
    bool IsGameOver() const override { return false; }
    bool IsInterfaceModal() const override { return false; }
    bool BallsMoving() const override { return false; }
    bool IsCueBallPocketed() const override { return false; }
    gfx::D3DXVECTOR3 CueBallPosition() const override { return cueBall; }
    float BallRadius() const override { return 28.6f; }
    bool IsDraggingCueBall() const override { return false; }
    void DragCueBall(double) override {}
    bool SendCameraView(const std::vector<uint8_t>&) override { return false; }
    void RequestCueOrientationSend() override {}
    void SetCueWorldMatrix(const gfx::D3DXMATRIX&) override {}
    void ResetCueAim() override {}
};

class CameraPictureTest : public SceneFixture {
protected:
    std::vector<uint32_t> Render(const gfx::D3DXMATRIX& view, const gfx::D3DXMATRIX& projection) {
        gfx::Device* device = RenderContext::GetDevice();
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF0C0E12, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &view);
        device->SetTransform(gfx::D3DTS_PROJECTION, &projection);
        SceneController::Instance().Render();
        device->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), gfx::S_OK);
        return pixels;
    }
    void Save(const std::vector<uint32_t>& pixels, const char* file) {
        ASSERT_TRUE(
            draw2d::Image::FromArgb(pixels.data(), kWidth, kHeight).SavePng(std::string(PV_BIN_DIR) + "/../" + file));
    }
};

TEST_F(CameraPictureTest, AimingCameraAndIntroFirstPose) {
    RecordingGameParts parts(0);
    BuildScene(0, 0, parts);
    ASSERT_TRUE(StartDevice(kWidth, kHeight));
    const TableGeometry& g = TableGeometry::Instance();
    const float cx = float(g.Centre.X), cz = float(g.Centre.Y);

    PlayControl::Instance().Init(DefaultBindingScheme);
    PlayControl::Instance().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
    PlayControl::Instance().Update(0.02f);
    StillBall services;
    services.cueBall = {cx + 150.0f, 28.6f, cz - 700.0f};
    PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    camera.SetServices(&services);
    CameraRoom room;
    room.tableCentre = {cx, cz};
    camera.Setup(room);
    camera.SetupProjection(kWidth, kHeight);
    camera.RequestAimReset();
    camera.Update(0.02);
    const std::vector<uint32_t> aiming = Render(camera.View(), camera.Projection());
    Save(aiming, "game3d_view_aiming.png");
    // The cue ball's spot is straight ahead: the middle of the picture is lit cloth.
    const uint32_t middle = aiming[size_t(kHeight / 2) * kWidth + kWidth / 2] & 0xFFFFFF;
    EXPECT_GT((middle >> 8) & 0xFF, (middle >> 16) & 0xFF) << std::hex << middle;

    // The track keeps its items for the process's life and this scene ends with the test, so the wall
    // is hidden here as the track hides it at its start (CinematographTest checks the track's part).
    ASSERT_NE(parts.introObject, nullptr);
    parts.introObject->SetEnabled(false);
    Cinematograph& intro = Cinematograph::Instance();
    intro.StartIntro(0, false, 1);
    intro.Update(0.0, false);
    gfx::D3DXMATRIX view;
    ASSERT_TRUE(intro.GetView(&view));
    Save(Render(view, camera.Projection()), "game3d_view_intro_start.png");
    intro.Update(10.0, false);
    camera.SetServices(nullptr);
}

}  // namespace
