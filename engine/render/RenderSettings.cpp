/*
 * Holds the process-wide ambient light, fog and brightness values behind static accessors, and
 * fills the first two from a scene's JSON. At startup an installer is registered that adds a
 * module to a runtime's world. When a scene loads, that module resets the settings and then passes
 * the values it could read through the same public setters game code uses, so their clamping
 * applies to both.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Module.h"
#include "engine/scene/Startup.h"

namespace engine {
namespace {
struct Settings {
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    FogMode fog = FogMode::None;
    Color fogColor{0, 0, 0, 1};
    float density = 0, start = 0, end = 100;
};
Settings g;
// Kept outside Settings so that resetToDefaults, and with it a scene load, leaves the brightness
// alone.
float brightnessLevel = 0;

// Parses into a temporary, so out is untouched when a later element turns out not to be a number.
// A missing key returns false silently; a malformed one also warns. The 0..1 range is not enforced
// here.
bool readColour(const nlohmann::json& s, const char* key, Color& out) {
    if (!s.contains(key)) return false;
    const auto& j = s[key];
    Color c(1);
    if (j.is_array() && (j.size() == 3 || j.size() == 4) && jsonToFloat(j[0], c.r) &&
        jsonToFloat(j[1], c.g) && jsonToFloat(j[2], c.b) &&
        (j.size() == 3 || jsonToFloat(j[3], c.a))) {
        out = c;
        return true;
    }
    Log::warning("render settings: \"", key,
                 "\" must be [r, g, b] or [r, g, b, a] in 0..1; kept the default");
    return false;
}

bool readNumber(const nlohmann::json& s, const char* key, float& out) {
    if (!s.contains(key)) return false;
    if (jsonToFloat(s[key], out)) return true;
    Log::warning("render settings: \"", key, "\" must be a number; ignored");
    return false;
}

// Always present, GPU or not: game logic reads and changes these settings in headless runs too.
class RenderSettingsModule : public Module {
  public:
    void sceneLoaded(const nlohmann::json& settings) override {
        // Runs before the early returns, so a scene without a "render" object doesn't inherit the
        // previous scene's fog or ambient light.
        RenderSettings::resetToDefaults();
        if (!settings.is_object() || !settings.contains("render")) return;
        const auto& s = settings["render"];
        if (!s.is_object()) {
            Log::warning("render settings: \"render\" must be an object; using the defaults");
            return;
        }
        Color c;
        if (readColour(s, "ambientColor", c)) RenderSettings::setAmbientColor(c);
        if (readColour(s, "fogColor", c)) RenderSettings::setFogColor(c);
        float density = 0, start = 0, end = 0;
        const bool hasDensity = readNumber(s, "fogDensity", density);
        const bool hasStart = readNumber(s, "fogStart", start);
        const bool hasEnd = readNumber(s, "fogEnd", end);
        if (hasDensity && (hasStart || hasEnd))
            Log::warning(
                "render settings: give either fogDensity or fogStart/fogEnd; using fogDensity");
        if (hasDensity) {
            RenderSettings::setExponentialFog(density);
        } else if (hasStart || hasEnd) {
            // fogEnd alone is enough, since start is then 0: fogEnd 50 gives fog from 0 to 50.
            // fogStart alone is refused.
            if (!hasEnd || end <= start)
                Log::warning("render settings: fogEnd must be greater than fogStart; no fog");
            else
                RenderSettings::setLinearFog(start, end);
        }
    }
};

}  // namespace

ENGINE_STARTUP(RenderSettingsModule) {
    Runtime::addInstaller(
        30, [](Runtime& rt) { rt.world().addModule(std::make_unique<RenderSettingsModule>()); });
}

Color RenderSettings::ambientColor() {
    return g.ambient;
}
void RenderSettings::setAmbientColor(const Color& c) {
    g.ambient = c;
}
FogMode RenderSettings::fogMode() {
    return g.fog;
}
Color RenderSettings::fogColor() {
    return g.fogColor;
}
float RenderSettings::fogDensity() {
    return g.density;
}
float RenderSettings::fogStart() {
    return g.start;
}
float RenderSettings::fogEnd() {
    return g.end;
}
void RenderSettings::setFogColor(const Color& c) {
    g.fogColor = c;
}
void RenderSettings::setExponentialFog(float density) {
    // The argument order matters for NaN: the comparison fails and max returns its first argument,
    // 0, which turns fog off.
    g.density = std::max(0.0f, density);
    g.fog = g.density > 0 ? FogMode::Exponential : FogMode::None;
}
void RenderSettings::setLinearFog(float start, float end) {
    g.start = start;
    // Keeps the range from being empty or reversed: start 10 with end 5 gives an end of about
    // 10.001.
    g.end = std::max(end, start + 1e-3f);
    g.fog = FogMode::Linear;
}
void RenderSettings::disableFog() {
    // Density, start and end keep their values; only the mode changes.
    g.fog = FogMode::None;
}
void RenderSettings::resetToDefaults() {
    g = Settings{};
}
float RenderSettings::brightness() {
    return brightnessLevel;
}
void RenderSettings::setBrightness(float level) {
    // clamp would let NaN through, so non-finite levels become 0, the neutral level.
    brightnessLevel = std::isfinite(level) ? std::clamp(level, -1.0f, 1.0f) : 0.0f;
}
float RenderSettings::brightnessExponent() {
    // Level 0 gives exponent 1, which leaves channels unchanged; opposite levels give reciprocal
    // exponents.
    return std::exp2(-kBrightnessRange * brightnessLevel);
}
float RenderSettings::applyBrightness(float channel) {
    // The exponent is positive, so 0 and 1 map to themselves and only the values between them
    // shift.
    return std::pow(std::clamp(channel, 0.0f, 1.0f), brightnessExponent());
}

}  // namespace engine
