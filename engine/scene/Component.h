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
#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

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
    // The number of the component's own class (see componentTypeId).
    std::uint32_t typeId() const { return typeId_; }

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
    std::uint32_t typeId_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine

namespace engine {

// A small number per class, the same in every library of the program: it is handed out by the
// class's type_info at first use, so copies of the static below in two libraries agree.
std::uint32_t componentTypeIdOf(const std::type_info& type);
template <class T>
std::uint32_t componentTypeId() {
    static const std::uint32_t id = componentTypeIdOf(typeid(T));
    return id;
}

namespace detail {
// Whether class number n is a T, per T: 0 not known yet, 1 no, 2 yes. Found once per pair with
// a dynamic_cast, after that read; a race between two threads writes the same answer.
constexpr std::uint32_t kKnownClasses = 1024;
template <class T>
struct IsA {
    static inline std::atomic<std::uint8_t> known[kKnownClasses]{};
};

template <class T>
bool isA(const Component* c) {
    const std::uint32_t id = c->typeId();
    if (id == componentTypeId<T>()) return true;
    if (id == 0) return dynamic_cast<const T*>(c) != nullptr;  // attached before it had a number
    if constexpr (std::is_final_v<T>) {
        return false;
    } else {
        if (id >= kKnownClasses) return dynamic_cast<const T*>(c) != nullptr;
        std::atomic<std::uint8_t>& k = IsA<T>::known[id];
        const std::uint8_t v = k.load(std::memory_order_relaxed);
        if (v) return v == 2;
        const bool yes = dynamic_cast<const T*>(c) != nullptr;
        k.store(yes ? 2 : 1, std::memory_order_relaxed);
        return yes;
    }
}
}  // namespace detail

template <class T>
T* componentCast(Component* c) {
    if (!c || !detail::isA<T>(c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);  // an interface beside Component: found, so worth the cast
}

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
    attach(std::move(c), typeid(T), detail::hookMask<T>(), componentTypeId<T>());
    return ref;
}
}  // namespace engine
