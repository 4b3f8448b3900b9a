#pragma once
// Shader sources, written once for GLSL 330 core and GLSL ES 3.00: the renderer puts the
// #version line (and the ES precision lines) in front (withHeader).
#include <string>
#include <vector>

namespace engine::shaders {

// Forward shading: one directional light, spot lights (the flashlight), point lights,
// ambient, distance fog.
constexpr int kMaxPointLights = 8;
// Both limits are written again as the literal array sizes 8 and 4 in the lit fragment shader, and
// must change together with them; a light count above the array size would index past its end.
constexpr int kMaxSpotLights = 4;

// The position is built as view-projection times (model times position), the same expression as in
// the depth shader; keep the two alike, since invariant only guarantees equal depths for matching
// calculations. Texture coordinates are scaled before they are shifted: u 0.5 with tiling 2 and
// offset 0.25 becomes 1.25.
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

// The lit surface. Built in variants (litFragment): LIGHTS_WRITTEN_OUT with POINT_LIGHTS and
// SPOT_LIGHTS fixed, each light's term written out, so a surface pays only for the lights that
// reach it; without it, loops over uPointCount and uSpotCount (any number up to the arrays).
// FLAT draws the material colour alone, the baseline benchmarks compare against.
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

vec3 spotLight(int i, vec3 n) {
    vec3 toLight = uSpotPosition[i].xyz - vWorld;
    float d2 = dot(toLight, toLight);
    if (d2 >= uSpotPosition[i].w * uSpotPosition[i].w) return vec3(0.0);
    float d = sqrt(d2);
    vec3 l = toLight / max(d, 1e-4);
    float cone = smoothstep(uSpotDirection[i].w, uSpotColor[i].w, dot(-l, uSpotDirection[i].xyz));
    return uSpotColor[i].rgb * (max(dot(n, l), 0.0) * cone * falloff(d, uSpotPosition[i].w));
}

vec3 pointLight(int i, vec3 n) {
    vec3 toLight = uPointPosition[i].xyz - vWorld;
    float d2 = dot(toLight, toLight);
    if (d2 >= uPointPosition[i].w * uPointPosition[i].w) return vec3(0.0);
    float d = sqrt(d2);
    return uPointColor[i] * (max(dot(n, toLight / max(d, 1e-4)), 0.0) * falloff(d, uPointPosition[i].w));
}

void main() {
#ifdef FLAT
    fragColor = uColor;
#else
    vec4 albedo = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uDirectionalColor * max(dot(n, uDirectionalDirection), 0.0);
#ifdef LIGHTS_WRITTEN_OUT
    LIGHT_TERMS
#else
    for (int i = 0; i < uSpotCount; ++i) light += spotLight(i, n);
    for (int i = 0; i < uPointCount; ++i) light += pointLight(i, n);
#endif
    vec3 c = albedo.rgb * light + uEmission;
    if (uFog.x > 0.5) {
        float dist = length(vWorld - uCameraPosition);
        float keep = uFog.x < 1.5 ? exp(-(uFog.y * dist) * (uFog.y * dist))
                                  : clamp((uFog.w - dist) / (uFog.w - uFog.z), 0.0, 1.0);
        c = mix(uFogColor, c, keep);
    }
    fragColor = vec4(c, albedo.a);
#endif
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

// An empty body is enough: the rasteriser's own depth is used when the shader writes none.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Positions share the units of uScreen and start at the bottom left. On an 800 by 600 screen,
// (200, 150) becomes (-0.5, -0.5) in clip space.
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

// With OVERLAYS > 0 (see kOverlayFold), a quad that lies under full-screen overlays takes
// their effect on its own colour, so that the overlays need not be drawn over it.
inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
#if OVERLAYS > 0
    vec4 fold = overlayFold(gl_FragCoord.xy / uScreen);
    fragColor.rgb = fragColor.rgb * fold.a + fold.rgb;
#endif
}
)";

// Full-screen overlays (vignette, blood, fades) folded into one per-pixel step: over a colour
// x they give x × F + G (F in alpha, G in rgb), as blending them one by one would.
inline constexpr const char* kOverlayFold = R"(
#if OVERLAYS > 0
uniform vec2 uScreen;
uniform vec4 uOverlayColor[OVERLAYS];
uniform sampler2D uOverlay0;
#if OVERLAYS > 1
uniform sampler2D uOverlay1;
#endif
#if OVERLAYS > 2
uniform sampler2D uOverlay2;
#endif
#if OVERLAYS > 3
uniform sampler2D uOverlay3;
#endif
void overlayOver(inout vec4 fg, vec4 o) {
    fg.rgb = fg.rgb * (1.0 - o.a) + o.rgb * o.a;
    fg.a *= 1.0 - o.a;
}
vec4 overlayFold(vec2 uv) {
    vec4 fg = vec4(0.0, 0.0, 0.0, 1.0);
    overlayOver(fg, texture(uOverlay0, uv) * uOverlayColor[0]);
#if OVERLAYS > 1
    overlayOver(fg, texture(uOverlay1, uv) * uOverlayColor[1]);
#endif
#if OVERLAYS > 2
    overlayOver(fg, texture(uOverlay2, uv) * uOverlayColor[2]);
#endif
#if OVERLAYS > 3
    overlayOver(fg, texture(uOverlay3, uv) * uOverlayColor[3]);
#endif
    return fg;
}
#endif
)";

// The last step over the 3D frame, drawn from the frame's own texture (smaller than the
// screen when the render scale is below 1, and then stretched over it): each channel raised to
// the player's brightness exponent, then the folded overlays. One triangle covers the screen;
// it needs no vertex data.
inline constexpr const char* kFinalVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kFinalFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uFrame;
uniform float uExponent;
void main() {
    vec3 c = texture(uFrame, vUv).rgb;
    if (uExponent != 1.0) c = pow(c, vec3(uExponent));
#if OVERLAYS > 0
    vec4 fold = overlayFold(vUv);
    c = c * fold.a + fold.rgb;
#endif
    fragColor = vec4(c, 1.0);
}
)";

// The light counts the lit surface has variants for; a draw takes the smallest that holds
// the lights reaching it (more spot lights than the largest: the looping shader).
inline constexpr int kPointVariants[] = {0, 1, 2, 4, 8};
inline constexpr int kSpotVariants[] = {0, 1};
inline constexpr int kMaxFoldedOverlays = 4;

// A shader's text for one language: #version (and precision) first, then the defines.
std::string withHeader(const std::string& body, bool es, const std::string& defines = {});
// The defines of a lit variant: points < 0 is the looping shader.
std::string litDefines(int points, int spots, bool flat = false);
std::string overlayDefines(int overlays);

struct ProgramSource {
    std::string name;
    std::string vertex, fragment;  // bodies with their defines, without the #version header
};
// Every program the renderer can build, for checking them all against both languages.
std::vector<ProgramSource> allPrograms();

}  // namespace engine::shaders
