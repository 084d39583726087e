// Scene effect of the castle room around the 10ft table: the resource descriptions (parameters
// named like the resources, with their annotations) and the techniques the render tree draws with.
// Our effect format: .fx structure with GLSL in "glsl" blocks; see platform/gfx/EffectSource.h.
_DEFINITIONS
