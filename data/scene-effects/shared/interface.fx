// The user-interface toolkit's screen-space elements drawn over the scene, and the fonts of the
// interface and head-up display.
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
