/*
 * Lays out a row of image cells and paints them itself instead of calling each cell's Paint: first
 * the pattern, then all cell images, then every cell's text with a shadow under it.
 */
#include "lobby/gui/GImagePattern.h"

#include "lobby/gui/ItemLooks.h"
#include "lobby/gui/ResourceBinder.h"
#include "platform/draw2d/Graphics.h"

namespace lobby {

namespace {
constexpr uint32_t kRow = 0x100;
constexpr uint32_t kLeftMiddle = 0x12;
// The shadow is drawn one unit right of and two below the text.
constexpr float kShadowX = 1.0f;
constexpr float kShadowY = 2.0f;
}  // namespace

GImagePattern::GImagePattern() : GroupControl(true) {
    SetOpaque(true);
    SetSize(0x48, 0, 0);
    SetAlignment(0);
}

// The row bit is always kept.
void GImagePattern::SetAlignment(uint32_t alignment) { GroupControl::SetAlignment(alignment | kRow); }

FrameItem* GImagePattern::AddImageCell(int imageId, bool visible) {
    FrameItem* cell = new FrameItem();
    // Aligned left and centred vertically (0x12); size mode 0x11 makes Measure take both width and
    // height from the cell's image.
    cell->SetAlignment(kLeftMiddle);
    cell->SetSize(0x11, 0, 0);
    cell->image = imageId;
    cell->SetVisible(visible);
    AddChild(cell, true);
    return cell;
}

void GImagePattern::Paint(draw2d::Graphics& g, bool restoreBackground) {
    FrameItem::Paint(g, restoreBackground);
    ResourceBinder& binder = ResourceBinder::Instance();
    // Images go in their own pass, so no later cell's image can cover an earlier cell's text;
    // cells without an image id or a resolvable image are skipped.
    for (FrameItem* cell : m_children)
        if (cell->IsVisible() && cell->image)
            if (const draw2d::Image* picture = binder.GetImage(cell->image, 0))
                g.DrawImage(*picture, ItemLooks::ToRectF(cell->GetRect()));
    for (FrameItem* cell : m_children) {
        if (!cell->IsVisible() || !cell->HasStyle(Style::Text) || cell->GetText().empty())
            continue;
        const draw2d::StringFormat format = ItemLooks::TextFormat(cell->GetStyle());
        draw2d::RectF box = ItemLooks::ToRectF(cell->GetRect());
        // A missing font drops only that layer.
        if (const draw2d::Font* shadow = binder.GetFont(cell->fontSet, 1)) {
            const draw2d::RectF moved{box.x + kShadowX, box.y + kShadowY, box.width, box.height};
            g.DrawString(cell->GetText(), *shadow, moved, format, binder.GetColor(cell->colourSet, 0));
        }
        if (const draw2d::Font* font = binder.GetFont(cell->fontSet, 0))
            g.DrawString(cell->GetText(), *font, box, format, binder.GetColor(cell->colourSet, 1));
    }
}

}  // namespace lobby
