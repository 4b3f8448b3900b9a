#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class World;

// The component as a T, or null: a number compare per component instead of a walk of the
// type's RTTI (defined in Component.h).
template <class T>
T* componentCast(Component* c);

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activating runs the created/enabled hooks of components that wake with it; deactivating
    // runs their disabled hooks and ends the timed sequences of every component beneath.
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    // A reference to the live list: setParent alters it, so copy it before a loop that may move
    // children.
    const std::vector<GameObject*>& children() const { return children_; }
    // Returns null for an index past the end, so callers need no separate range check.
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // keepWorld: the world placement stays as it was (otherwise the local one stays).
    void setParent(GameObject* parent, bool keepWorld = true);
    // "A/B/C" below this object, inactive ones included; "" or "." is the object itself.
    GameObject* findChild(std::string_view path) const;
    std::string path() const;
    bool isDescendantOf(const GameObject& other) const;

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Defined in Component.h.
    template <class T, class... Args>
    T& addComponent(Args&&... args);

    World* world() const { return world_; }
    bool isDestroyed() const { return destroyPending_; }

    // Grows with every change of any object's parent, children or component list, and when an
    // object is marked for destruction, in any world: a cheap test of whether the hierarchy
    // some cache walked is still the same.
    static std::uint64_t structureVersion();

private:
    friend class World;
    friend class Component;
    friend class SceneBuilder;
    friend Component* addComponentByName(GameObject&, std::string_view);
    void attach(std::unique_ptr<Component> c, const std::type_info& type, unsigned hooks,
                std::uint32_t typeId);
    void propagateActivation(bool becameActive);
    static void structureChanged();
    void setWorldRecursive(World* w);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch only; activeInHierarchy combines it with those of the ancestors.
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    // Pointers that do not own the children. An object is in this list exactly when its parent_
    // points back here, which setParent maintains.
    std::vector<GameObject*> children_;
    // Held by unique_ptr so that a component's address stays the same when the list grows.
    std::vector<std::unique_ptr<Component>> components_;
    // While this is null, attaching, activating or reparenting changes state but runs no hooks.
    World* world_ = nullptr;
};

}  // namespace engine
