// The lamps over the table: three shaded bulbs in a row along its length, each throwing a cone of
// warm light whose edge fades softly past the rails, and a dim room ambient.
const vec3 kLampColour = vec3(1.0, 0.92, 0.78);
const vec3 kAmbient = vec3(0.11, 0.11, 0.12);

vec3 LampPosition(int i) { return vec3(TableCentre.x, LampHeight, TableCentre.z + (float(i) - 1.0) * LampSpacing); }

// x to a whole power below 256 as products of its squares: for the constant powers of the callers the
// compiler unrolls the loop and folds the tests away, leaving a dozen multiplications where pow takes
// a logarithm and an exponential per pixel and lamp.
float WholePower(float x, float power) {
    float result = 1.0;
    float square = x;
    for (int bit = 0; bit < 8; ++bit) {
        if (mod(floor(power / exp2(float(bit))), 2.0) == 1.0)
            result *= square;
        square *= square;
    }
    return result;
}

// albedo lit at a world position with its normal; specular and shininess for polish, sheen for
// the glow of felt at grazing angles.
vec3 ShadeSurface(vec3 albedo, vec3 position, vec3 normal, vec3 eye, float specular, float shininess, float sheen) {
    vec3 toEye = normalize(eye - position);
    vec3 lit = kAmbient * albedo;
    for (int i = 0; i < 3; ++i) {
        vec3 toLamp = LampPosition(i) - position;
        float distance = length(toLamp);
        vec3 l = toLamp / distance;
        float cone = smoothstep(0.30, 0.80, l.y);
        float reach = distance / 1500.0;
        float falloff = 1.0 / (1.0 + reach * reach);
        float diffuse = max(dot(normal, l), 0.0);
        vec3 h = normalize(l + toEye);
        float gloss = diffuse > 0.0 ? specular * WholePower(max(dot(normal, h), 0.0), shininess) : 0.0;
        lit += kLampColour * cone * falloff * (diffuse * albedo * 1.15 + vec3(gloss));
    }
    float grazing = 1.0 - max(dot(normal, toEye), 0.0);
    float rim = sheen * grazing * grazing * grazing;
    return lit + rim * albedo;
}
