in vec3 worldPosition;
in vec3 worldNormal;
in vec4 colour;
in vec2 uv;
