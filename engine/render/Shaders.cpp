/*
 * Builds shader texts by putting #define lines in front of shared GLSL bodies, so that one body
 * serves many programs. The defines fix the light or overlay counts, and withHeader sets the
 * language header before them, because GLSL wants #version ahead of other code.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

std::string withHeader(const std::string& body, bool es, const std::string& defines) {
    const std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                : "#version 330 core\n";
    return head + defines + body;
}

// litDefines(1, 1) makes LIGHT_TERMS add spotLight(0, n), then pointLight(0, n). The terms stay on
// one line because a newline would end the macro. flat overrides the counts.
std::string litDefines(int points, int spots, bool flat) {
    if (flat) return "#define FLAT\n";
    if (points < 0) return {};
    std::string terms;
    for (int i = 0; i < spots; ++i) terms += " light += spotLight(" + std::to_string(i) + ", n);";
    for (int i = 0; i < points; ++i) terms += " light += pointLight(" + std::to_string(i) + ", n);";
    return "#define LIGHTS_WRITTEN_OUT\n#define POINT_LIGHTS " + std::to_string(points) +
           "\n#define SPOT_LIGHTS " + std::to_string(spots) + "\n#define LIGHT_TERMS" + terms +
           "\n";
}

// OVERLAYS has to come before the fold, whose #if lines test it; at 0 the fold leaves no code.
std::string overlayDefines(int overlays) {
    return "#define OVERLAYS " + std::to_string(overlays) + "\n" + kOverlayFold;
}

// Gives 23 programs: ten lit by light counts, looping, flat, depth, and five each of overlay and
// final.
std::vector<ProgramSource> allPrograms() {
    std::vector<ProgramSource> all;
    for (int p : kPointVariants)
        for (int s : kSpotVariants)
            all.push_back({"lit-" + std::to_string(p) + "-points-" + std::to_string(s) + "-spots",
                           kLitVertex, litDefines(p, s) + kLitFragment});
    all.push_back({"lit-looping", kLitVertex, litDefines(-1, 0) + kLitFragment});
    all.push_back({"lit-flat", kLitVertex, litDefines(0, 0, true) + kLitFragment});
    all.push_back({"depth", kDepthVertex, kDepthFragment});
    for (int k = 0; k <= kMaxFoldedOverlays; ++k) {
        all.push_back(
            {"overlay-" + std::to_string(k), kOverlayVertex, overlayDefines(k) + kOverlayFragment});
        all.push_back(
            {"final-" + std::to_string(k), kFinalVertex, overlayDefines(k) + kFinalFragment});
    }
    return all;
}

}  // namespace engine::shaders
