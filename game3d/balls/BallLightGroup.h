// A group of balls that share one of the two cube textures of the room's lights: it binds the cube
// to the second texture stage, where the ball technique reads its reflection.
#pragma once

#include "engine3d/render/RenderGroup.h"

class BallLightGroup : public RenderGroup {
public:
    explicit BallLightGroup(CubeTextureResource* cube) : m_cube(cube) {}
    void Render() override;

private:
    CubeTextureResource* m_cube;
};
