/*
 * Keeps the object tree: parent and child links, active state, the attached components and a
 * global counter of structural changes. Activity is not cached but worked out by walking up the
 * parents, so setActive and setParent compare it before and after their change and run hooks only
 * where it really differs. An object owns its components, while the child links are plain pointers
 * that its destructor does not delete.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Starts at 1, so a cache that begins with version 0 counts as out of date at its first check.
std::atomic<std::uint64_t> structure{1};
}

std::uint64_t GameObject::structureVersion() { return structure.load(std::memory_order_relaxed); }
void GameObject::structureChanged() { structure.fetch_add(1, std::memory_order_relaxed); }

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
    structureChanged();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    const bool was = activeInHierarchy();
    activeSelf_ = on;
    const bool now = activeInHierarchy();
    // Under an inactive parent both values are false, so only the flag changes and no hook runs.
    // The flag is already set here, so hooks see the new state.
    if (world_ && was != now) propagateActivation(now);
}

void GameObject::propagateActivation(bool becameActive) {
    // Hooks may add components or change the hierarchy: walk by index over copies.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (becameActive)
            world_->activate(*c);
        else
            world_->deactivate(*c);
        // The nested change has already sent the opposite state through the tree; going on would
        // apply the outdated one over it.
        if (becameActive != activeInHierarchy()) return;  // a hook flipped us back
    }
    const auto kids = children_;
    // Skips children that a hook moved elsewhere, and those switched off themselves, whose
    // subtrees are inactive either way.
    for (GameObject* child : kids)
        if (child->parent_ == this && child->activeSelf_) child->propagateActivation(becameActive);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    // Parenting to itself or to a descendant would close a loop, and the walks up the parents
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // Read before relinking, because the world placement depends on the parent.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    const bool was = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    structureChanged();
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
        // World scale divided by the parent's: 6 under a parent of 2 gives a local 3. Where the
        // parent's scale is 0 the world value is used as it is, avoiding a division by zero.
        transform_.setLocalScale(Vec3(ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y,
                                      ps.z ? scale.z / ps.z : scale.z));
    }
    // Needed without keepWorld too: no setter ran, yet the new parent changes the world placement.
    transform_.touch();
    const bool now = activeInHierarchy();
    if (world_ && was != now) propagateActivation(now);
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "/A/B" find the same object as "A/B".
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        // The first child with the name is taken and the search does not go back: if two children
        // are called "A" and only the second has a "B", "A/B" gives null.
        for (GameObject* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component* GameObject::getComponent(std::string_view typeName) const {
    // Compares the exact name of the component's own class, so unlike the template version it does
    // not find a derived class by its base's name.
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c, const std::type_info& type, unsigned hooks,
                        std::uint32_t typeId) {
    // The owner, hooks and type data are filled in before the world is told, so it receives a
    // complete component that is already in the list.
    c->owner_ = this;
    c->hooks_ = hooks;
    c->typeId_ = typeId;
    c->info_ = Registry::instance().find(type);
    // An unregistered class still gets a name, which typeName returns when there is no class info.
    if (!c->info_) c->fallbackTypeName_ = Registry::readableTypeName(type);
    components_.push_back(std::move(c));
    structureChanged();
    if (world_) world_->componentAttached(*components_.back());
}

void GameObject::setWorldRecursive(World* w) {
    world_ = w;
    for (GameObject* c : children_) c->setWorldRecursive(w);
}

}  // namespace engine
