#pragma once
// The running scene: its objects, the objects kept across loads, the modules, the timed
// sequences, and the phases of a frame that the main loop calls in order:
//   beginFrame → (per physics step: fixedUpdate hooks, module steps) → update →
//   modules' afterUpdate → sequences → lateUpdate → endFrame (destroy queue, scene load) →
//   render → gui
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Module.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the running game (or test) uses; the last one constructed that still lives.
    static World* current();

    GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Takes over a built tree (scene loading, prefab instances) and wakes it.
    GameObject& adopt(std::unique_ptr<GameObject> root, std::vector<std::unique_ptr<GameObject>> descendants);
    // Destroyed at the end of the frame, with its children.
    void destroy(GameObject& object);
    void destroy(Component& component);
    void keepOnLoad(GameObject& object);

    GameObject* find(std::string_view name) const;  // active objects only
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // "Root/Child/Grandchild", inactive objects included.
    GameObject* findPath(std::string_view path) const;
    template <class T>
    T* findComponent() const {
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                if (auto* c = o->getComponent<T>(); c && c->enabled()) return c;
        return nullptr;
    }
    std::vector<GameObject*> roots() const;
    size_t objectCount() const { return objects_.size(); }

    template <class T>
    T* module() const {
        auto it = modules_.find(typeid(T));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& addModule(std::unique_ptr<T> m) {
        T& ref = *m;
        registerModule(std::move(m), typeid(T));
        return ref;
    }
    const std::vector<std::unique_ptr<Module>>& modules() const { return moduleList_; }

    // Takes effect at the end of the frame.
    void loadScene(std::string name) { pendingScene_ = std::move(name); }
    const std::string& sceneName() const { return sceneName_; }
    bool hasPendingScene() const { return !pendingScene_.empty(); }
    // Loads now; false (and a warning) when the scene is missing or broken.
    bool loadSceneNow(const std::string& name);

    // Frame phases.
    void beginFrame();
    void fixedStep();
    void update();
    void lateUpdate();
    void endFrame();
    void render();
    void gui();

    // Sequences (components use their own startSequence).
    SequenceId startSequence(Component& owner, Sequence sequence);
    void stopSequence(SequenceId id);
    void stopSequences(const Component& owner);
    bool isSequenceRunning(SequenceId id) const;
    size_t runningSequenceCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend struct Sequence::ChildAwaiter;
    struct Running {
        SequenceId id;
        Component* owner;
        Sequence::Handle handle;
        SequenceId parent;
        std::int64_t suspendedFrame;
        bool inside = false;
        bool cancelled = false;
    };

    void registerModule(std::unique_ptr<Module> m, std::type_index type);
    void componentAttached(Component& c);
    void activate(Component& c);
    void deactivate(Component& c);
    void enableHooks(Component& c);
    void disableHooks(Component& c);
    void runStarts();
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void flushDestroyQueue();
    void compactActive();
    void compactSequences();
    size_t indexOf(SequenceId id) const;
    void resumeAt(size_t index);
    // True when the parent must wait for the child (which has been started).
    bool awaitChild(Sequence::Handle parent, Sequence::Handle child);
    SequenceId schedule(Component& owner, Sequence::Handle h, SequenceId parent);
    void finishAt(size_t index);
    void commitScene(std::string name, std::vector<std::unique_ptr<GameObject>> objects, const nlohmann::json& settings);
    friend class SceneBuilder;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> active_;  // enabled components with frame hooks; null = removed
    bool activeHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<Module>> moduleList_;
    std::unordered_map<std::type_index, Module*> modules_;
    std::vector<Running> sequences_;
    SequenceId nextSequenceId_ = 1;
    int sequenceDepth_ = 0;
    std::string sceneName_;
    std::string pendingScene_;
    World* previous_ = nullptr;
};

// Shorthands for components: they act on the current world.
GameObject* find(std::string_view name);
GameObject* findWithTag(std::string_view tag);
void destroy(GameObject& object);
void destroy(Component& component);
void loadScene(const std::string& name);

}  // namespace engine
