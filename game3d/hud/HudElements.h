// The few steps every indicator takes to build its window and elements: a top-level window, a
// textured or untextured cell, a row of cells, an arrow, a font.
#pragma once

#include "engine3d/resources/RenderResource.h"
#include "engine3d/ui/UIArrow.h"
#include "engine3d/ui/UICellObject.h"
#include "engine3d/ui/UIMultiCellObject.h"
#include "engine3d/ui/UIWindow.h"

#include <cstdint>

// A top-level window, closed, laid out by the flags and offset; with ownGroup it draws into a group of
// its own so that it can be hidden alone.
UIWindow* CreateHudWindow(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect, bool ownGroup);
// A cell in the window's group on the texture (untextured for null), not yet added to the window.
UICellObject* CreateHudCell(UIWindow* window, const char* texture, const UIRect& rect, uint32_t colour,
                            int32_t frameWidth, int32_t frameHeight);
UIMultiCellObject* CreateHudRow(UIWindow* window, const char* texture, const UIRect& cell, uint32_t colour,
                                int32_t frameWidth, int32_t frameHeight, size_t count, uint32_t frameCount);
UIArrow* CreateHudArrow(UIWindow* window, const char* texture, const UIRect& rect, uint32_t colour, bool rightPivot,
                        bool pixelSnap);
FontResource* HudFont(const char* name);
