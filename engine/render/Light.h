#pragma once
// A light source. Point lights shine all around up to their range; spot lights shine along
// their object's forward axis in a cone of spotAngle degrees (full width) whose outer part,
// spotSoftness of it, fades out smoothly; directional lights light everything from their
// forward direction. Brightness is colour × intensity. Scene files set the type as
// "lightType": "point" | "spot" | "directional".
#include <vector>

#include "engine/scene/Registry.h"

namespace engine {

enum class LightType { Point, Spot, Directional };

class Light : public Component {
  public:
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float range = 10;           // units; the light is gone at this distance
    float spotAngle = 30;       // degrees, full width of the cone
    float spotSoftness = 0.4f;  // 0 hard edge .. 1 fades from the centre

    float intensity() const { return intensity_; }
    void setIntensity(float v) { intensity_ = v < 0 ? 0 : v; }

    static const std::vector<Light*>& enabledLights();
    ~Light() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Light>& f) {
        f.field("lightType", &Light::type)  // "type" names the component in scene files
            .field("color", &Light::color)
            .field("intensity", &Light::intensity_)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spotAngle)
            .field("spotSoftness", &Light::spotSoftness)
            .op("setIntensity", &Light::setIntensity);
    }

  private:
    float intensity_ = 1;
};

// Scene files write the type as "point", "spot" or "directional".
template <>
struct FieldTraits<LightType> {
    static const char* name() { return "light type"; }
    static void read(const nlohmann::json& j, LightType& v, LoadContext&) {
        const std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "point")
            v = LightType::Point;
        else if (s == "spot")
            v = LightType::Spot;
        else if (s == "directional")
            v = LightType::Directional;
        else
            LoadContext::fail("expected \"point\", \"spot\" or \"directional\", got " +
                              (j.is_string() ? "\"" + s + "\"" : detail::jsonKind(j)));
    }
    static std::string write(LightType v) {
        return v == LightType::Point ? "point" : v == LightType::Spot ? "spot" : "directional";
    }
};

}  // namespace engine
