// The cue: a varnished maple shaft with its ferrule and chalked tip, a dark butt, lit by the table's
// lamps; and the soft shadow it throws on the slate, on the cushions and rails, and on the balls.
texture txtr_cue1 < string file = "cue1.png"; int autouse = 1; >;
texture txtr_cue_shadow_slate < string file = "cue_shadow_slate.png"; >;
texture txtr_cue_shadow_board < string file = "cue_shadow_board.png"; >;

glsl CueVS {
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

glsl CuePS {
#include "table_surface_in.glsl"
#include "table_lighting.glsl"
    void main() {
        // The shaft's vertex colour carries the light from above baked in.
        vec3 albedo = texture(txtr_cue1, uv).rgb * colour.rgb;
        gfx_Output(vec4(ShadeSurface(albedo, worldPosition, normalize(worldNormal), gfx_Eye, 0.45, 70.0, 0.0), 1.0));
    }
}

glsl CueShadowVS {
    out vec4 colour;
    out vec2 uv;
    void main() {
        colour = gfx_Color;
        uv = gfx_TexCoord;
        gl_Position = gfx_Transform(gfx_Position);
    }
}

glsl CueShadowPS {
    in vec4 colour;
    in vec2 uv;
    // The vertex colour holds the darkness and the blur; the texture the surface's own unevenness.
    void main() {
        vec4 surface = texture(gfx_Texture0, uv);
        gfx_Output(vec4(colour.rgb * surface.rgb, colour.a * surface.a));
    }
}

glsl CueAtBallShadowPS {
    in vec4 colour;
    in vec2 uv;
    void main() { gfx_Output(colour); }
}

technique RenderCue { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = CueVS; PixelShader = CuePS; } }
// On the slate the shadow is drawn right after the bed and before the cushions, which cover what lies under them.
technique RenderCueShadow {
    pass P0 {
        FVF = XYZ | DIFFUSE | TEX1;
        ZEnable = true; ZWriteEnable = false; ZFunc = LessEqual; CullMode = None;
        DepthBias = -0.0002; SlopeScaleDepthBias = -2.0;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
        VertexShader = CueShadowVS; PixelShader = CueShadowPS;
    }
}
technique RenderCueAtBallShadow {
    pass P0 {
        FVF = XYZ | DIFFUSE | TEX1;
        ZEnable = true; ZWriteEnable = false; ZFunc = LessEqual; CullMode = None;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
        VertexShader = CueShadowVS; PixelShader = CueAtBallShadowPS;
    }
}
