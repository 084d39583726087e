// Puts the table scene together once at start-up: chooses the scene effect for the room style and
// table size and registers it as the main effect, registers the table's textures and meshes, and
// hangs the table's groups and items into the render tree in drawing order.
#pragma once

#include "common/Singleton.h"

#include <cstdint>
#include <string>

class RenderGroup;
class SceneGameParts;

class SceneBuilder : public Singleton<SceneBuilder> {
public:
    uint32_t RoomStyle = 0;  // 0 plaster, 1 wood, 2 castle

    // The game's ball set, cue and rules as the scene reaches them; null builds the table alone.
    void SetGameParts(SceneGameParts* parts) { parts_ = parts; }

    // Registers the effect of the style (3 and more count as 0) and the table size, then builds the
    // table and the room around it (after Environment::Init and Environment::Build).
    bool Build(uint32_t roomStyle);
    bool BuildTable();
    bool BuildMarkings();
    bool BuildTableBody(RenderGroup* tableGroup);
    bool BuildRoom();

    // "rendermain_" + style + table suffix + ".fx".
    static std::string EffectFileName(uint32_t roomStyle);

protected:
    SceneBuilder() = default;

private:
    SceneGameParts* parts_ = nullptr;
};
