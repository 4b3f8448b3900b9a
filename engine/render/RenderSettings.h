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
    static void resetToDefaults();
};

}  // namespace engine
