// Factories of the user-interface elements: each makes the element, hangs its render part under the
// parent group (the scene root when null) and records a named element in the store of its kind.
#pragma once

#include "engine3d/render/RenderGroup.h"
#include "engine3d/ui/UIArrow.h"
#include "engine3d/ui/UICellObject.h"
#include "engine3d/ui/UIEffectObject.h"
#include "engine3d/ui/UIMultiCellObject.h"
#include "engine3d/ui/UIShapeObject.h"

#include <string>

UICellObject* CreateCellObject(RenderGroup* parent, const std::string& name);
UIMultiCellObject* CreateMultiCellObject(RenderGroup* parent, const std::string& name);
UIShapeObject* CreateShapeObject(RenderGroup* parent, const std::string& name);
UIArrow* CreateArrow(RenderGroup* parent, const std::string& name);
UIEffectObject* CreateEffectObject(RenderGroup* parent, const std::string& name);
