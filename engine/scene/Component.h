#pragma once
// Base of every behaviour. All hooks are optional; the world calls only those a class overrides.
//   created (awake)       once, when its object is first active
//   enabled / disabled    when it and its object become active, or stop being so
//   started (start)       once, before its first frame update
//   update                each frame;  lateUpdate after every update of the frame
//   fixedUpdate           each physics step (0.02 game seconds)
//   destroyed             when it or its object is destroyed (only if it was created)
//   onGui                 the immediate-mode user-interface pass, after rendering
//   trigger/contact       from physics, after each step
// A disabled component gets no frame, step or UI calls; its sequences keep running.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Sequence.h"

namespace engine {

class Collider;
struct Collision;
struct ClassInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onGui() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    // Timed sequences owned by this component; see Sequence.h for when waits resume.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    bool isSequenceRunning(SequenceId id) const;

    template <class T>
    T* getComponent() const {
        return owner_->getComponent<T>();
    }

    // Which hooks the concrete class overrides; filled by the world when attached.
    enum Hook : std::uint32_t {
        kUpdate = 1,
        kLateUpdate = 2,
        kFixedUpdate = 4,
        kGui = 8,
    };

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    const ClassInfo* info_ = nullptr;
    std::string fallbackTypeName_;
    std::uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine

namespace engine {
namespace detail {
template <class T>
constexpr std::uint32_t hookMask() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= Component::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) m |= Component::kGui;
    return m;
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), typeid(T), detail::hookMask<T>());
    return ref;
}
}  // namespace engine
