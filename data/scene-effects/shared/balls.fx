// The balls: polished phenolic lit by the table's lamps, with the room's lights mirrored in the
// lacquer from one of two cube textures, and the soft shadow each ball casts on the cloth.
texture txtr_ball0 < string file = "ball0.png"; >;
texture txtr_ball1 < string file = "ball1.png"; >;
texture txtr_ball2 < string file = "ball2.png"; >;
texture txtr_ball3 < string file = "ball3.png"; >;
texture txtr_ball4 < string file = "ball4.png"; >;
texture txtr_ball5 < string file = "ball5.png"; >;
texture txtr_ball6 < string file = "ball6.png"; >;
texture txtr_ball7 < string file = "ball7.png"; >;
texture txtr_ball8 < string file = "ball8.png"; >;
texture txtr_ball9 < string file = "ball9.png"; >;
texture txtr_ball10 < string file = "ball10.png"; >;
texture txtr_ball11 < string file = "ball11.png"; >;
texture txtr_ball12 < string file = "ball12.png"; >;
texture txtr_ball13 < string file = "ball13.png"; >;
texture txtr_ball14 < string file = "ball14.png"; >;
texture txtr_ball15 < string file = "ball15.png"; >;
texture txtr_ball_red < string file = "ball_red.png"; >;
texture txtr_ball_yellow < string file = "ball_yellow.png"; >;
texture txtr_ball_green < string file = "ball_green.png"; >;
texture txtr_ball_brown < string file = "ball_brown.png"; >;
texture txtr_ball_blue < string file = "ball_blue.png"; >;
texture txtr_ball_pink < string file = "ball_pink.png"; >;
texture txtr_ball_black < string file = "ball_black.png"; >;
textureCUBE txtr_ball_lightmap_1 < string file = "ball_lightmap_1.png"; >;
textureCUBE txtr_ball_lightmap_2 < string file = "ball_lightmap_2.png"; >;

mesh Ball_572mm < string file = "Ball_572mm"; >;
mesh Ball_525mm < string file = "Ball_525mm"; >;
mesh BallDraft_572mm < string file = "BallDraft_572mm"; >;
mesh BallDraft_525mm < string file = "BallDraft_525mm"; >;
mesh BallFar_572mm < string file = "BallFar_572mm"; >;
mesh BallFar_525mm < string file = "BallFar_525mm"; >;
mesh BallShadow_572mm < string file = "BallShadow_572mm"; >;
mesh BallShadow_525mm < string file = "BallShadow_525mm"; >;

glsl BallVS {
    out vec3 worldPosition;
    out vec3 worldNormal;
    out vec2 uv;
    out vec3 mirrored;
    void main() {
        worldPosition = (gfx_World * vec4(gfx_Position, 1.0)).xyz;
        worldNormal = normalize((gfx_World * vec4(gfx_Normal, 0.0)).xyz);
        uv = gfx_TexCoord;
        // The reflected view ray in camera space, turned by the ball's texture matrix into the cube.
        vec3 viewPosition = (gfx_View * vec4(worldPosition, 1.0)).xyz;
        vec3 viewNormal = normalize((gfx_View * vec4(worldNormal, 0.0)).xyz);
        mirrored = (gfx_TextureMatrix1 * vec4(reflect(normalize(viewPosition), viewNormal), 0.0)).xyz;
        gl_Position = gfx_Transform(gfx_Position);
    }
}

glsl BallPS {
    in vec3 worldPosition;
    in vec3 worldNormal;
    in vec2 uv;
    in vec3 mirrored;
#include "table_lighting.glsl"
    void main() {
        vec3 n = normalize(worldNormal);
        vec3 albedo = texture(gfx_Texture0, uv).rgb;
        vec3 lit = ShadeSurface(albedo, worldPosition, n, gfx_Eye, 0.9, 120.0, 0.0);
        float facing = max(dot(n, normalize(gfx_Eye - worldPosition)), 0.0);
        float grazing = (1.0 - facing) * (1.0 - facing);
        float fresnel = 0.06 + 0.5 * grazing * grazing;
        gfx_Output(vec4(lit + fresnel * texture(gfx_CubeTexture1, mirrored).rgb, 1.0));
    }
}

glsl BallNoCubePS {
    in vec3 worldPosition;
    in vec3 worldNormal;
    in vec2 uv;
    in vec3 mirrored;
#include "table_lighting.glsl"
    void main() {
        vec3 albedo = texture(gfx_Texture0, uv).rgb;
        gfx_Output(vec4(ShadeSurface(albedo, worldPosition, normalize(worldNormal), gfx_Eye, 0.9, 120.0, 0.0), 1.0));
    }
}

glsl BallShadowVS {
    out vec2 uv;
    void main() {
        uv = gfx_TexCoord;
        gl_Position = gfx_Transform(gfx_Position);
    }
}

glsl BallShadowPS {
    in vec2 uv;
    // The lamps stand high over the table: the shadow right under a ball is deep.
    void main() {
        vec4 shade = texture(gfx_Texture0, uv);
        gfx_Output(vec4(shade.rgb, min(shade.a * 1.5, 0.85)));
    }
}

technique RenderBall { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = BallVS; PixelShader = BallPS; } }
technique RenderBallNoCube { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; AlphaBlendEnable = false; VertexShader = BallVS; PixelShader = BallNoCubePS; } }
// The shadows lie on the cloth and are drawn right after it, before the rails and the balls.
technique RenderBallShadow {
    pass P0 {
        ZEnable = false; ZWriteEnable = false; CullMode = None;
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
        VertexShader = BallShadowVS; PixelShader = BallShadowPS;
    }
}
