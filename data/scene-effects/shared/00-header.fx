// Scene effect of the 3D module, assembled at build time from the fragments under
// data/scene-effects: the shared ones, then the table size's, then the room style's. Each holds the
// resource descriptions (parameters named like the resources, with their annotations) and the
// techniques of one subsystem. Our effect format: .fx structure with GLSL in "glsl" blocks.
_DEFINITIONS
