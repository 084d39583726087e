// The room around the table: floor, podium, round and flat walls, ceiling, lamp, posters and the
// backdrop behind the doorways. The style's fragment names the textures and which variant of each
// room mesh stands behind the description names.
glsl RoomVS {
    out vec3 worldPosition;
    out vec3 worldNormal;
    out vec4 colour;
    out vec2 uv;
    void main() {
        worldPosition = (gfx_World * vec4(gfx_Position, 1.0)).xyz;
        worldNormal = normalize((gfx_World * vec4(gfx_Normal, 0.0)).xyz);
        colour = vec4(gfx_Color.rgb, 1.0);
        uv = gfx_TexCoord;
        gl_Position = gfx_Transform(gfx_Position);
    }
}

glsl RoomFloorPS {
    in vec3 worldPosition; in vec3 worldNormal; in vec4 colour; in vec2 uv;
#include "room_lighting.glsl"
    void main() { gfx_Output(vec4(ShadeRoom(texture(txtr_room_floor, uv).rgb * colour.rgb, worldPosition, normalize(worldNormal)), 1.0)); }
}
glsl RoomPodiumPS {
    in vec3 worldPosition; in vec3 worldNormal; in vec4 colour; in vec2 uv;
#include "room_lighting.glsl"
    void main() { gfx_Output(vec4(ShadeRoom(texture(txtr_room_podium, uv).rgb * colour.rgb, worldPosition, normalize(worldNormal)), 1.0)); }
}
glsl RoomRoundWallPS {
    in vec3 worldPosition; in vec3 worldNormal; in vec4 colour; in vec2 uv;
#include "room_lighting.glsl"
    void main() { gfx_Output(vec4(ShadeRoom(texture(txtr_room_round_wall, uv).rgb * colour.rgb, worldPosition, normalize(worldNormal)), 1.0)); }
}
glsl RoomFlatWallPS {
    in vec3 worldPosition; in vec3 worldNormal; in vec4 colour; in vec2 uv;
#include "room_lighting.glsl"
    void main() { gfx_Output(vec4(ShadeRoom(texture(txtr_room_flat_wall, uv).rgb * colour.rgb, worldPosition, normalize(worldNormal)), 1.0)); }
}
glsl RoomCeilPS {
    in vec3 worldPosition; in vec3 worldNormal; in vec4 colour; in vec2 uv;
#include "room_lighting.glsl"
    void main() { gfx_Output(vec4(ShadeRoom(texture(txtr_room_ceil, uv).rgb * colour.rgb, worldPosition, normalize(worldNormal)), 1.0)); }
}
glsl RoomFarDecorPS {
    in vec3 worldPosition; in vec3 worldNormal; in vec4 colour; in vec2 uv;
    void main() { gfx_Output(vec4(texture(txtr_far_decor, uv).rgb * colour.rgb * 0.8, 1.0)); }
}
// The lamp glows: its shade takes the vertex colours, its diffuser shines.
glsl RoomLampPS {
    in vec3 worldPosition; in vec3 worldNormal; in vec4 colour; in vec2 uv;
    void main() {
        vec3 glow = colour.g > colour.r * 1.3 || colour.b > colour.r ? vec3(1.0, 0.96, 0.85) : colour.rgb * 1.6 + vec3(0.06);
        gfx_Output(vec4(glow, 1.0));
    }
}
// The posters lie in the flat walls' plane: pulled a little toward the eye, they stay in front of it.
glsl RoomPostersVS {
    out vec2 uv;
    out vec4 colour;
    void main() {
        gl_Position = gfx_Transform(gfx_Position);
        gl_Position.z -= 0.0004 * gl_Position.w;
        uv = gfx_TexCoord;
        colour = vec4(gfx_Color.rgb, 1.0);
    }
}
glsl RoomPostersPS {
    in vec2 uv; in vec4 colour;
    void main() { gfx_Output(vec4(texture(txtr_room_posters, uv).rgb * colour.rgb * 0.85, 1.0)); }
}

technique RenderRoomFloor { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = RoomVS; PixelShader = RoomFloorPS; } }
technique RenderRoomPodium { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = RoomVS; PixelShader = RoomPodiumPS; } }
technique RenderRoomRoundWall { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = RoomVS; PixelShader = RoomRoundWallPS; } }
technique RenderRoomFlatWall { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = RoomVS; PixelShader = RoomFlatWallPS; } }
technique RenderRoomCeil { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = RoomVS; PixelShader = RoomCeilPS; } }
technique RenderRoomFarDecor { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = RoomVS; PixelShader = RoomFarDecorPS; } }
technique RenderRoomLamp { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = None; AlphaBlendEnable = false; VertexShader = RoomVS; PixelShader = RoomLampPS; } }
technique RenderRoomPosters { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = RoomPostersVS; PixelShader = RoomPostersPS; } }
