#pragma once
// Shader sources, written once for GLSL 330 core and GLSL ES 3.00: the renderer puts the
// #version line (and the ES precision lines) in front.
namespace engine::shaders {

// Forward shading: one directional light, spot lights (the flashlight), point lights,
// ambient, distance fog.
constexpr int kMaxPointLights = 8;
constexpr int kMaxSpotLights = 4;

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // tiling in xy, offset in zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
invariant gl_Position;  // the depth pass must produce the very same depths
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uDirectionalDirection;  // towards the light
uniform vec3 uDirectionalColor;
uniform int uPointCount;
uniform vec4 uPointPosition[8];  // xyz, range
uniform vec3 uPointColor[8];
uniform int uSpotCount;
uniform vec4 uSpotPosition[4];   // xyz, range
uniform vec4 uSpotDirection[4];  // xyz (where it shines), cosine of the outer half-angle
uniform vec4 uSpotColor[4];      // rgb, cosine of the inner half-angle
uniform vec4 uFog;               // mode (0 none, 1 exponential, 2 linear), density, start, end
uniform vec3 uFogColor;

// Smooth to zero at the range, bright near the source.
float falloff(float d, float range) {
    float x = d / range;
    float x2 = x * x;
    float w = clamp(1.0 - x2 * x2, 0.0, 1.0);
    return w * w / (1.0 + 10.0 * x2);
}

void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uDirectionalColor * max(dot(n, uDirectionalDirection), 0.0);
    for (int i = 0; i < uSpotCount; ++i) {
        vec3 toLight = uSpotPosition[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        if (d2 >= uSpotPosition[i].w * uSpotPosition[i].w) continue;
        float d = sqrt(d2);
        vec3 l = toLight / max(d, 1e-4);
        float cone = smoothstep(uSpotDirection[i].w, uSpotColor[i].w, dot(-l, uSpotDirection[i].xyz));
        light += uSpotColor[i].rgb * (max(dot(n, l), 0.0) * cone * falloff(d, uSpotPosition[i].w));
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        if (d2 >= uPointPosition[i].w * uPointPosition[i].w) continue;
        float d = sqrt(d2);
        light += uPointColor[i] * (max(dot(n, toLight / max(d, 1e-4)), 0.0) * falloff(d, uPointPosition[i].w));
    }
    vec3 c = albedo.rgb * light + uEmission;
    if (uFog.x > 0.5) {
        float dist = length(vWorld - uCameraPosition);
        float keep = uFog.x < 1.5 ? exp(-(uFog.y * dist) * (uFog.y * dist))
                                  : clamp((uFog.w - dist) / (uFog.w - uFog.z), 0.0, 1.0);
        c = mix(uFogColor, c, keep);
    }
    fragColor = vec4(c, albedo.a);
}
)";

// Depth only: lays down the nearest surface of every pixel first, so the lit pass shades
// each pixel once, however the draws overlap.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Brightness: the 3D frame, copied aside, drawn back with each channel raised to uExponent.
// One triangle covers the screen; it needs no vertex data.
inline constexpr const char* kBrightnessVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBrightnessFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uFrame;
uniform float uExponent;
void main() { fragColor = vec4(pow(texture(uFrame, vUv).rgb, vec3(uExponent)), 1.0); }
)";

}  // namespace engine::shaders
