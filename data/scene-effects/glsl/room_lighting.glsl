// The hall: the lamp over the table fills it with a warm light that fades slowly with distance,
// over a soft ambient so that the far walls stay readable.
vec3 ShadeRoom(vec3 albedo, vec3 position, vec3 normal) {
    vec3 lamp = vec3(TableCentre.x, LampHeight + 300.0, TableCentre.z);
    vec3 toLamp = lamp - position;
    float distance = length(toLamp);
    float diffuse = max(dot(normal, toLamp / distance), 0.0);
    float reach = distance / 5500.0;
    float falloff = 1.0 / (1.0 + reach * reach);
    return albedo * (vec3(0.30, 0.29, 0.28) + vec3(1.0, 0.92, 0.78) * diffuse * falloff * 1.1);
}
