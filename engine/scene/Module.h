#pragma once
// A part of the runtime that is not a component (physics, audio, rendering, user interface).
// The runner adds modules to the world; components reach them with world.module<T>().
#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

class Module {
public:
    virtual ~Module() = default;
    virtual void beginFrame() {}    // after input, before the physics steps
    virtual void fixedStep() {}     // after the step hooks of one physics step
    virtual void afterUpdate() {}   // after the frame updates, before sequences resume
    virtual void lateUpdate() {}    // after the late updates
    virtual void render() {}
    virtual void gui() {}           // after the components' immediate-mode pass
    virtual void sceneUnloading() {}
    // The scene file's "settings" object (null when it has none).
    virtual void sceneLoaded(const nlohmann::json& settings) { (void)settings; }

protected:
    World* world_ = nullptr;

private:
    friend class World;
};

}  // namespace engine
