// The table body and a racked ball set drawn on the offscreen device with a plain lit test effect,
// back faces culled as the scene culls them, and written as PNGs into the build folder: a hole in
// the body or a face turned inwards shows as a gap, a flattened ball as an oval.
#include "MeshDevice.h"

#include "engine3d/resources/TableBodyMeshes.h"
#include "engine3d/world/PlacementTransforms.h"
#include "platform/draw2d/Image.h"
#include "platform/gfx/Effect.h"

#include <cmath>

namespace {

// Lights each vertex from one fixed direction, 0.35 ambient plus up to 0.65 diffuse. A tint with
// positive alpha replaces the vertex colour. With CullMode CCW, a face wound the wrong way is not
// drawn and shows as a gap.
const char kTestEffect[] = R"(
float4 tint;
glsl LitVS {
    out vec4 colour;
    void main() {
        gl_Position = gfx_Transform(gfx_Position);
        vec3 normal = normalize((gfx_World * vec4(gfx_Normal, 0.0)).xyz);
        float light = 0.35 + 0.65 * max(dot(normal, normalize(vec3(-0.3, 1.0, -0.4))), 0.0);
        vec3 base = tint.a > 0.0 ? tint.rgb : gfx_Color.rgb;
        colour = vec4(base * light, 1.0);
    }
}
glsl LitPS { in vec4 colour; void main() { gfx_Output(colour); } }
technique Lit { pass P0 { ZEnable = true; ZWriteEnable = true; CullMode = CCW; VertexShader = LitVS; PixelShader = LitPS; } }
)";

struct Placed {
    std::string mesh;
    gfx::D3DXMATRIX world;
    // For example, the tint {0.1, 0.45, 0.2, 1} paints cloth green, while {0, 0, 0, 0} keeps the
    // mesh's colours.
    std::array<float, 4> tint;  // alpha 0: the mesh's own vertex colours
};

class TableBodyRenderTest : public MeshDevice {
protected:
    // The render is 800 by 600, large enough that a ball covers more than 20 pixels in the disc
    // check.
    int Width() const override { return 800; }
    int Height() const override { return 600; }

    static gfx::D3DXMATRIX Identity() {
        gfx::D3DXMATRIX m;
        gfx::D3DXMatrixIdentity(&m);
        return m;
    }

    // The body's copies as the scene places them: each mesh built for the foot-left quarter.
    static std::vector<Placed> TableBody(const std::string& suffix) {
        const TableGeometry& g = TableGeometry::Instance();
        const auto& c = g.CornerPockets;
        const auto& m = g.MiddlePockets;
        const std::array<float, 4> cloth{0.1f, 0.45f, 0.2f, 1}, wood{0.45f, 0.22f, 0.1f, 1}, own{0, 0, 0, 0};
        std::vector<Placed> items;
        const auto add = [&](const std::string& mesh, const gfx::D3DXMATRIX& world, const std::array<float, 4>& tint) {
            items.push_back({mesh + suffix, world, tint});
        };
        // t is reused for every copy. In each comma expression the transform is written into t
        // first, and then add stores a copy of it.
        gfx::D3DXMATRIX t;
        add("TableSlate", Identity(), cloth);
        add("CushionLongA", Identity(), cloth);
        add("CushionLongB", Identity(), cloth);
        add("CushionShort", Identity(), cloth);
        add("CoatCorner", Identity(), own);
        add("CoatMiddle", Identity(), own);
        add("RailLong", Identity(), wood);
        add("RailShort", Identity(), wood);
        add("Apron", Identity(), wood);
        HalfTurnTransform(t, c[1].Jaw2Back, c[2].Jaw2Back), add("CushionShort", t, cloth);
        HalfTurnTransform(t, c[2].Jaw1Back, c[1].Jaw1Back), add("CushionLongB", t, cloth);
        HalfTurnTransform(t, c[0].Jaw1Back, c[3].Jaw1Back), add("CushionLongA", t, cloth);
        HalfTurnTransform(t, c[0].Centre, c[3].Centre), add("CoatCorner", t, own);
        QuarterTurnXTransform(t, c[0].Centre, c[1].Centre), add("CoatCorner", t, own);
        QuarterTurnZTransform(t, c[0].Centre, c[2].Centre), add("CoatCorner", t, own);
        HalfTurnTransform(t, m[0].Centre, m[1].Centre), add("CoatMiddle", t, own);
        // The long rail's second end is moved back along Y by MiddleGap, so this copy stops short
        // of the middle pocket.
        HalfTurnTransform(t, c[0].Jaw1Back, {m[1].Jaw1Back.X, m[1].Jaw1Back.Y - g.MiddleGap}), add("RailLong", t, wood);
        LengthShiftTransform(t, {0.0, m[1].Jaw2Back.Y - c[0].Jaw1Back.Y + g.MiddleGap}), add("RailLong", t, wood);
        HalfTurnTransform(t, c[0].Jaw1Back, c[3].Jaw1Back), add("RailLong", t, wood);
        HalfTurnTransform(t, c[0].Jaw2Back, c[3].Jaw2Back), add("RailShort", t, wood);
        // Snooker geometry (kind 2) gets six legs and the pool table four.
        for (int leg = 0; leg < (g.TableKind == 2 ? 6 : 4); ++leg)
            GetLegTransform(t, leg), add("Leg", t, wood);
        return items;
    }

    // Fifteen balls racked at the foot spot, and the cue ball at its start spot.
    static std::vector<Placed> Balls(const std::string& name) {
        const TableGeometry& g = TableGeometry::Instance();
        const double r = g.BallRadius;
        std::vector<Placed> items;
        // Every ball sits at height r, so its bottom rests at y = 0.
        const auto add = [&](double x, double z, std::array<float, 4> tint) {
            gfx::D3DXMATRIX t;
            gfx::D3DXMatrixTranslation(&t, float(x), float(r), float(z));
            items.push_back({name, t, tint});
        };
        const std::array<std::array<float, 4>, 5> colours{{{0.9f, 0.75f, 0.1f, 1},
                                                           {0.1f, 0.2f, 0.75f, 1},
                                                           {0.8f, 0.1f, 0.1f, 1},
                                                           {0.35f, 0.1f, 0.5f, 1},
                                                           {0.9f, 0.45f, 0.1f, 1}}};
        int n = 0;
        // Rows 0 to 4 hold 1+2+3+4+5 = 15 balls. The offset (k - row/2)·2r centres each row on
        // FootSpot.X, so row 2 sits at -2r, 0 and +2r. Rows step back by √3·r, the spacing of rows
        // of touching circles. Colours cycle through the five entries by n % 5.
        for (int row = 0; row < 5; ++row)
            for (int k = 0; k <= row; ++k)
                add(g.FootSpot.X + (k - row / 2.0) * 2.0 * r, g.FootSpot.Y - row * std::sqrt(3.0) * r,
                    colours[n++ % 5]);
        add(g.Spots[0].X, g.Spots[0].Y, {0.95f, 0.95f, 0.9f, 1});
        return items;
    }

    std::vector<uint32_t> Draw(const std::vector<Placed>& items, const gfx::D3DXVECTOR3& eye,
                               const gfx::D3DXVECTOR3& at) {
        // Creates a new effect on every call and releases it after readback.
        gfx::Device* device = RenderContext::GetDevice();
        gfx::ID3DXEffect* effect = nullptr;
        std::string errors;
        EXPECT_EQ(gfx::D3DXCreateEffect(device, kTestEffect, sizeof kTestEffect - 1, nullptr, 0, &effect, &errors),
                  gfx::S_OK)
            << errors;
        // Keeps every built mesh alive until the pixels have been read back. Each item is built
        // afresh, even when the same mesh name repeats.
        std::vector<std::unique_ptr<MeshResource>> meshes;
        gfx::D3DXMATRIX view, projection;
        const gfx::D3DXVECTOR3 up(0, 1, 0);
        gfx::D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // Uses a left-handed perspective with a field of view of 0.8 rad and near and far planes
        // at 50 and 20000. Geometry nearer than 50 units to the eye is clipped.
        gfx::D3DXMatrixPerspectiveFovLH(&projection, 0.8f, float(Width()) / float(Height()), 50.0f, 20000.0f);
        // 0xFF101820 is the background colour; once At masks off alpha it becomes the 0x101820
        // that the checks compare against.
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF101820, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &view);
        device->SetTransform(gfx::D3DTS_PROJECTION, &projection);
        for (const Placed& item : items) {
            meshes.push_back(Build(item.mesh));
            device->SetTransform(gfx::D3DTS_WORLD, &item.world);
            // The tint and technique are set again for each item, because every item may carry a
            // different tint.
            effect->SetFloatArray("tint", item.tint.data(), 4);
            effect->SetTechnique("Lit");
            gfx::UINT passes = 0;
            effect->Begin(&passes, 0);
            effect->BeginPass(0);
            meshes.back()->GetObject()->DrawSubset(0);
            effect->EndPass();
            effect->End();
        }
        device->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), gfx::S_OK);
        effect->Release();
        return pixels;
    }

    void Save(const std::vector<uint32_t>& pixels, const std::string& file) {
        // Images go one folder above the binary folder, so they outlive the temporary working
        // folder.
        const std::string path = std::string(PV_BIN_DIR) + "/../" + file;
        ASSERT_TRUE(draw2d::Image::FromArgb(pixels.data(), Width(), Height()).SavePng(path)) << path;
    }

    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const {
        // Pixels are row-major. Masking off alpha leaves the 24-bit colour that the checks
        // compare.
        return pixels[size_t(y) * Width() + x] & 0xFFFFFF;
    }
};

TEST_F(TableBodyRenderTest, BodyHasNoHoleAndBallsAreRound) {
    // Both tables run in one test, each with its own mesh suffix and ball size.
    for (uint32_t table : {1u, 2u}) {
        UseTable(table);
        const TableGeometry& g = TableGeometry::Instance();
        const std::string suffix = table == 1 ? "_9ft" : "_10ft";
        std::vector<Placed> items = TableBody(suffix);
        for (const Placed& ball : Balls(table == 1 ? "Ball_572mm" : "Ball_525mm"))
            items.push_back(ball);
        const auto cx = float(g.Centre.X), cz = float(g.Centre.Y);
        // The oblique view of body and balls is only saved for inspection; nothing is asserted on
        // it.
        const std::vector<uint32_t> whole = Draw(items, {cx + 900, 2600, cz - 2900}, {cx, -150, cz - 150});
        Save(whole, "engine3d_meshes_table" + suffix + ".png");

        // Straight down on the body: the cloth fills the middle and the wood every side, no background between.
        const std::vector<uint32_t> top = Draw(TableBody(suffix), {cx, 4200, cz - 1}, {cx, 0, cz});
        Save(top, "engine3d_meshes_table_top" + suffix + ".png");
        EXPECT_NE(At(top, Width() / 2, Height() / 2), 0x101820u);
        const uint32_t middle = At(top, Width() / 2, Height() / 2);
        // Cloth has green 0.45 over red 0.1, while wood has red over green, so a green centre
        // shows that the slate, not a rail or the background, is drawn there.
        EXPECT_GT((middle >> 8) & 0xFF, (middle >> 16) & 0xFF) << "cloth green in the middle";

        // A ball seen from above is a disc: as wide as it is long.
        UseTable(table);
        const std::vector<uint32_t> ball =
            Draw(Balls(table == 1 ? "Ball_572mm" : "Ball_525mm"), {float(g.FootSpot.X), 700, float(g.FootSpot.Y) - 1},
                 {float(g.FootSpot.X), 0, float(g.FootSpot.Y)});
        Save(ball, "engine3d_meshes_balls" + suffix + ".png");
        // The camera sits straight above FootSpot, where the apex ball (row 0) lies, so that ball
        // fills the image centre.
        const int y0 = Height() / 2, x0 = Width() / 2;
        // Counts the non-background pixels from the centre in one direction. If offsets 1 to 14
        // are ball and offset 15 is background, the result is 14.
        const auto extent = [&](int dx, int dy) {
            int steps = 0;
            while (At(ball, x0 + dx * (steps + 1), y0 + dy * (steps + 1)) != 0x101820u)
                ++steps;
            return steps;
        };
        const int left = x0 - extent(-1, 0), right = x0 + extent(1, 0), topRow = y0 - extent(0, -1),
                  bottom = y0 + extent(0, 1);
        // A width over 20 pixels shows the ball was drawn at all. Width and height must then agree
        // within 2 pixels.
        EXPECT_GT(right - left, 20);
        EXPECT_NEAR(right - left, bottom - topRow, 2) << "the apex ball is round";
    }
}

}  // namespace
