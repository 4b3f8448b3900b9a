/*
 * Keeps the process-wide list of enabled lights: onEnable() appends, onDisable() removes every
 * entry for the light, and the destructor does the same so no dangling pointer remains.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& enabledList() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

ENGINE_COMPONENT(Light)

const std::vector<Light*>& Light::enabledLights() {
    return enabledList();
}
Light::~Light() {
    Light::onDisable();
}
void Light::onEnable() {
    enabledList().push_back(this);
}
void Light::onDisable() {
    auto& l = enabledList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace engine
