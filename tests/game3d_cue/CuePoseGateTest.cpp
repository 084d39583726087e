/*
 * Checks that the gate passes a pose on its first offer, holds back the same pose once shown, and
 * passes it again after RequestSend or once it changes.
 */
#include "game3d/cue/CuePoseGate.h"

#include <gtest/gtest.h>

namespace {

TEST(CuePoseGateTest, UnchangedPoseIsNotSentAgainUntilTheCameraAsks) {
    CuePoseGate gate;
    gfx::D3DXMATRIX shown, pose;
    gfx::D3DXMatrixIdentity(&shown);
    gfx::D3DXMatrixTranslation(&pose, 100.0f, 30.0f, 900.0f);
    EXPECT_TRUE(gate.Take(pose, shown));
    shown = pose;
    EXPECT_FALSE(gate.Take(pose, shown));
    gate.RequestSend();
    EXPECT_TRUE(gate.Take(pose, shown));
    EXPECT_FALSE(gate.Take(pose, shown));
    pose._42 += 0.001f;
    EXPECT_TRUE(gate.Take(pose, shown));
}

}  // namespace
