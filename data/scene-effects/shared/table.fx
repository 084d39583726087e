// The table: cloth on the slate and cushions, the pocket coats' leather, the polished wooden rails,
// apron and legs, the snooker table's chalk marks, and the shadows that the balls cast on it.
texture txtr_table_mark < string file = "table_mark.png"; int autouse = 1; >;
texture txtr_coat_corner < string file = "coat_leather.png"; >;
texture txtr_coat_middle < string file = "coat_leather.png"; >;
texture txtr_ball_shadow < string file = "ball_shadow.png"; >;
float LampHeight = 1050.0;

mesh Cue < string file = "Cue"; >;
mesh BaulkMarker < string file = "BaulkMarker"; >;
mesh DZoneMarker < string file = "DZoneMarker"; >;
mesh SpotMarks < string file = "SpotMarks"; >;

glsl TableVS {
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

glsl ClothPS {
#include "table_surface_in.glsl"
#include "table_lighting.glsl"
    void main() {
        vec3 albedo = texture(txtr_tissue, uv).rgb * colour.rgb;
        gfx_Output(vec4(ShadeSurface(albedo, worldPosition, normalize(worldNormal), gfx_Eye, 0.0, 1.0, 0.35), 1.0));
    }
}

glsl LeatherPS {
#include "table_surface_in.glsl"
#include "table_lighting.glsl"
    void main() {
        vec3 albedo = texture(gfx_Texture0, uv).rgb * colour.rgb;
        gfx_Output(vec4(ShadeSurface(albedo, worldPosition, normalize(worldNormal), gfx_Eye, 0.18, 18.0, 0.0), 1.0));
    }
}

glsl RailPS {
#include "table_surface_in.glsl"
#include "table_lighting.glsl"
    void main() {
        vec3 albedo = texture(gfx_Texture0, uv).rgb * colour.rgb;
        gfx_Output(vec4(ShadeSurface(albedo, worldPosition, normalize(worldNormal), gfx_Eye, 0.55, 90.0, 0.0), 1.0));
    }
}

glsl ApronPS {
#include "table_surface_in.glsl"
#include "table_lighting.glsl"
    void main() {
        vec3 albedo = texture(txtr_apron, uv).rgb * colour.rgb;
        gfx_Output(vec4(ShadeSurface(albedo, worldPosition, normalize(worldNormal), gfx_Eye, 0.35, 60.0, 0.0), 1.0));
    }
}

glsl LegPS {
#include "table_surface_in.glsl"
#include "table_lighting.glsl"
    void main() {
        vec3 albedo = texture(txtr_leg, uv).rgb * colour.rgb;
        gfx_Output(vec4(ShadeSurface(albedo, worldPosition, normalize(worldNormal), gfx_Eye, 0.4, 60.0, 0.0), 1.0));
    }
}

glsl MarkerVS {
    out vec3 worldPosition;
    out vec2 uv;
    void main() {
        worldPosition = (gfx_World * vec4(gfx_Position, 1.0)).xyz;
        uv = gfx_TexCoord;
        gl_Position = gfx_Transform(gfx_Position);
    }
}

glsl MarkerPS {
    in vec3 worldPosition;
    in vec2 uv;
#include "table_lighting.glsl"
    void main() {
        vec4 mark = texture(txtr_table_mark, uv);
        gfx_Output(vec4(ShadeSurface(mark.rgb, worldPosition, vec3(0.0, 1.0, 0.0), gfx_Eye, 0.0, 1.0, 0.0), mark.a));
    }
}

technique RenderTable { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = TableVS; PixelShader = ClothPS; } }
technique RenderCushion { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = TableVS; PixelShader = ClothPS; } }
technique RenderPocket { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = TableVS; PixelShader = LeatherPS; } }
technique RenderRail { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = TableVS; PixelShader = RailPS; } }
technique RenderApron { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = TableVS; PixelShader = ApronPS; } }
technique RenderLeg { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = TableVS; PixelShader = LegPS; } }
// The marks lie in the cloth's plane; drawn right after the slate and before everything above it,
// they need no depth test to stay on top of the cloth.
technique RenderTableMarker {
    pass P0 {
        ZEnable = false; ZWriteEnable = false; CullMode = CCW;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
        VertexShader = MarkerVS; PixelShader = MarkerPS;
    }
}
