// Scene effect of the plaster room around the 9ft table: the resource descriptions (parameters
// named like the resources, with their annotations) and the techniques the render tree draws with.
// Our effect format: .fx structure with GLSL in "glsl" blocks; see platform/gfx/EffectSource.h.
_DEFINITIONS
