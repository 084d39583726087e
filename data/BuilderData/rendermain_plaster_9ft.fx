// Scene effect of the plaster room around the 9ft table: the resource descriptions (parameters
// named like the resources, with their annotations) and the techniques the render tree draws with.
// Our effect format: .fx structure with GLSL in "glsl" blocks; see platform/gfx/EffectSource.h.
_DEFINITIONS

// ---- user interface: screen-space elements drawn over the scene, and their fonts ----
font font_arial_12 < string typeface = "Arial"; int size = 12; >;
font font_arial_18 < string typeface = "Arial"; int size = 18; int weight = 1; >;
font font_arial_20 < string typeface = "Arial"; int size = 20; int weight = 1; >;
technique RenderUIElement {
    pass P0 {
        FVF = XYZRHW | DIFFUSE | TEX1;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
        Lighting = false;
        AlphaTestEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
// ---- end of user interface ----
