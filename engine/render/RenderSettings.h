#pragma once
// Scene-wide look: the ambient colour that lights every surface evenly, and fog that fades
// surfaces into the fog colour with distance from the camera. Each scene load sets them from
// the scene file's settings, "render" object:
//
//   "render": { "ambientColor": [0.05, 0.05, 0.07], "fogColor": [0, 0, 0],
//               "fogDensity": 0.12 }                     (exponential fog)
//           or  "fogStart": 4, "fogEnd": 20               (linear fog)
//
// A scene without them gets the defaults (dim grey ambient, no fog). Game code may change
// them at run time.
//
// Brightness is the player's display setting, not part of a scene: scene loads keep it. The
// renderer's last step over the 3D frame (before the user-interface layer) raises each colour
// channel to the power brightnessExponent() = 2^(-kBrightnessRange × brightness): 0 leaves the
// frame as drawn, positive values lift the darks and mid-tones while black stays black and
// white stays white, so the darkness keeps its shape.
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { None, Exponential, Linear };

class RenderSettings {
  public:
    static Color ambientColor();
    static void setAmbientColor(const Color& c);
    static FogMode fogMode();
    static Color fogColor();
    static float fogDensity();
    static float fogStart();
    static float fogEnd();
    static void setFogColor(const Color& c);
    static void setExponentialFog(float density);  // 0: no fog
    static void setLinearFog(float start, float end);
    static void disableFog();
    static void resetToDefaults();  // the scene's settings; brightness is kept

    static constexpr float kBrightnessRange = 1.5f;
    static float brightness();              // -1..1, 0 as drawn
    static void setBrightness(float level);  // clamped to -1..1
    static float brightnessExponent();
    // What the last step makes of one channel (0..1): for pictures that show the setting.
    static float applyBrightness(float channel);
};

}  // namespace engine
