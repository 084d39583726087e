/*
 * Looks the family up in the process-wide FontRegistry.
 */
#include "platform/draw2d/FontFamily.h"

#include "platform/draw2d/FontRegistry.h"

namespace draw2d {

bool FontFamily::Exists(const std::string& name) { return FontRegistry::Instance().HasFamily(name); }

}  // namespace draw2d
