/*
 * Owns the objects and modules of a running scene, calls component hooks phase by phase, resumes
 * sequences, carries out destruction and swaps scenes. Hooks may create, destroy or disable things
 * while a list is being walked, so removal is deferred: active_ gets null holes, finished
 * sequences keep an entry with an empty handle, and destroyed objects wait for
 * flushDestroyQueue(). Loops that call hooks go by index because the vectors can grow meanwhile.
 * Update hooks run only on components whose start() has been called, which runStarts() does ahead
 * of the fixed and frame updates.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
World* gCurrent = nullptr;

// Hooks run one at a time; an error in one component is logged and the frame goes on.
template <class F>
void guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::warning(c.typeName(), ".", hook, " on ", c.gameObject().path(), " failed: ", e.what());
    }
}
constexpr double kWaitTolerance = 1e-5;  // absorbs rounding of summed frame times
}  // namespace

// Worlds nest: the newest is current, and its destructor hands the place back to the one before.
World::World() : previous_(gCurrent) { gCurrent = this; }

World::~World() {
    // Tear down without running hooks into a half-dead world: components see onDisable and
    // onDestroy as on a scene unload.
    for (auto& o : objects_)
        if (!o->parent() && !o->isDestroyed()) destroy(*o);
    flushDestroyQueue();
    // A coroutine handle does not own its frame, so frames still waiting are destroyed by hand.
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    // Components are destroyed while the modules still exist.
    objects_.clear();
    moduleList_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

World* World::current() { return gCurrent; }

void World::registerModule(std::unique_ptr<Module> m, std::type_index type) {
    m->world_ = this;
    // modules_ is only a lookup by type; moduleList_ owns the modules, and its order is the order
    // of their frame calls.
    modules_[type] = m.get();
    moduleList_.push_back(std::move(m));
}

// ---- objects ----

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *o;
    ref.world_ = this;
    objects_.push_back(std::move(o));
    if (parent) ref.setParent(parent, false);
    return ref;
}

GameObject& World::adopt(std::unique_ptr<GameObject> root, std::vector<std::unique_ptr<GameObject>> descendants) {
    GameObject& ref = *root;
    // The whole group belongs to the world before any component wakes, so an awake() can look up
    // objects anywhere in it.
    root->setWorldRecursive(this);
    objects_.push_back(std::move(root));
    for (auto& d : descendants) objects_.push_back(std::move(d));
    // Wake the root first, then its children depth-first, in file order.
    for (size_t i = 0; i < ref.components_.size(); ++i) componentAttached(*ref.components_[i]);
    // Pushed in reverse, so that popping from the back yields the first child first.
    std::vector<GameObject*> stack(ref.children_.rbegin(), ref.children_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The size is read on each pass, so a component added by an awake() is reached too;
        // activate() does not wake one twice.
        for (size_t i = 0; i < o->components_.size(); ++i) componentAttached(*o->components_[i]);
        stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
    }
    return ref;
}

void World::destroy(GameObject& o) {
    if (o.destroyPending_) return;
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        // The whole subtree is marked now, so the find functions skip it at once, while the
        // objects live on until the queue is flushed. Only the top object is queued; the flush
        // walks down from it.
        x->destroyPending_ = true;
        stack.insert(stack.end(), x->children_.begin(), x->children_.end());
    }
    destroyQueue_.emplace_back(&o);
    GameObject::structureChanged();
}

void World::destroy(Component& c) {
    if (c.destroyPending_) return;
    // From here on activate() and runStarts() pass the component over; onDisable and onDestroy
    // follow at the flush.
    c.destroyPending_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

void World::keepOnLoad(GameObject& o) {
    GameObject* root = &o;
    while (root->parent_) root = root->parent_;
    // Only roots carry the flag, because commitScene() tests only roots: keeping a child keeps its
    // whole tree.
    root->keepOnLoad_ = true;
}

GameObject* World::find(std::string_view name) const {
    // Names need not be unique: the first match in list order wins, and inactive objects are
    // skipped.
    for (auto& o : objects_)
        if (o->name_ == name && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* World::findPath(std::string_view path) const {
    // "Player/Head/Eye" splits into the root name "Player" and the rest "Head/Eye"; without a
    // slash the rest is empty. If several roots share the name, the next is tried when the rest is
    // not found. Unlike find(), an inactive root is accepted.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& o : objects_)
        if (!o->parent_ && o->name_ == first && !o->destroyPending_)
            if (GameObject* hit = o->findChild(rest)) return hit;
    return nullptr;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_) out.push_back(o.get());
    return out;
}

// ---- component lifecycle ----

void World::componentAttached(Component& c) {
    // On an inactive object nothing runs yet, not even awake().
    if (c.gameObject().activeInHierarchy()) activate(c);
}

void World::activate(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        // Set before the call, so awake() runs once even if it throws or leads back here. A
        // disabled component on an active object is woken too.
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    // The object's state is tested again because awake() may have deactivated it. enabledCalled_
    // pairs each onEnable with one onDisable.
    if (c.enabled_ && !c.enabledCalled_ && c.gameObject().activeInHierarchy()) {
        c.enabledCalled_ = true;
        enableHooks(c);
        guarded(c, "onEnable", [&] { c.onEnable(); });
        // Switching off and on before the first start queues the component twice; runStarts()
        // skips the second entry by started_.
        if (!c.started_) pendingStart_.emplace_back(&c);
    }
}

void World::deactivate(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        disableHooks(c);
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    // Disabling just the component leaves its sequences running; they stop when its object is
    // inactive.
    if (!c.gameObject().activeInHierarchy()) stopSequences(c);
}

void World::enableHooks(Component& c) {
    if (c.hooks_) active_.push_back(&c);
}

// Leaves a hole instead of erasing, since a loop over active_ may be under way and erasing would
// shift the entries it has yet to visit. A component enabled again goes to the end.
void World::disableHooks(Component& c) {
    if (!c.hooks_) return;
    auto it = std::find(active_.begin(), active_.end(), &c);
    if (it != active_.end()) {
        *it = nullptr;
        activeHoles_ = true;
    }
}

void World::compactActive() {
    if (!activeHoles_) return;
    // Closing the holes shifts indices, so this belongs after a walk over active_, not inside one.
    active_.erase(std::remove(active_.begin(), active_.end(), nullptr), active_.end());
    activeHoles_ = false;
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    // Works on a moved-out list: a component enabled by one of these starts is queued for the next
    // runStarts() call rather than growing the list being walked.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : pending) {
        Component* c = r.get();
        // The reference is null if the component has gone since it was queued.
        if (!c || c->started_ || c->destroyPending_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when next enabled
        c->started_ = true;
        guarded(*c, "start", [&] { c->start(); });
    }
}

// ---- frame phases ----

void World::beginFrame() {
    runStarts();
    for (auto& m : moduleList_) m->beginFrame();
}

void World::fixedStep() {
    runStarts();
    for (size_t i = 0; i < active_.size(); ++i) {
        // Null marks a component disabled since the last compaction. One first enabled during this
        // loop is appended and visited, but skipped because it has not started.
        Component* c = active_[i];
        if (c && (c->hooks_ & Component::kFixedUpdate) && c->started_)
            guarded(*c, "fixedUpdate", [&] { c->fixedUpdate(); });
    }
    for (auto& m : moduleList_) m->fixedStep();
    compactActive();
}

void World::update() {
    runStarts();
    for (size_t i = 0; i < active_.size(); ++i) {
        Component* c = active_[i];
        if (c && (c->hooks_ & Component::kUpdate) && c->started_) guarded(*c, "update", [&] { c->update(); });
    }
    for (auto& m : moduleList_) m->afterUpdate();
    // Sequences resume after the frame updates.
    const std::int64_t frame = Time::frameCount();
    // While the depth is above zero compactSequences() does nothing, so index i stays valid
    // whatever the resumed code starts or stops.
    ++sequenceDepth_;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        Running& s = sequences_[i];
        // A wait begun in this frame is left for a later one: a sequence suspended in frame 10 is
        // first looked at in frame 11. Without this, nextFrame() called from an update hook would
        // resume in the same frame.
        if (!s.handle || s.inside || s.cancelled || s.suspendedFrame >= frame) continue;
        const SequenceWake& w = s.handle.promise().wake;
        bool ready = false;
        switch (w.kind) {
            case SequenceWake::Frame: ready = true; break;
            // With w.at = 0.3, a clock that has summed to 0.299995 counts as having reached it,
            // instead of costing one more frame.
            case SequenceWake::GameTime: ready = Time::time() + kWaitTolerance >= w.at; break;
            case SequenceWake::UnscaledTime: ready = Time::unscaledTime() + kWaitTolerance >= w.at; break;
            case SequenceWake::Predicate: ready = w.predicate && w.predicate(); break;
            // Not polled: finishAt() resumes the parent when the child ends.
            case SequenceWake::Child: ready = false; break;
        }
        if (ready) resumeAt(i);
    }
    --sequenceDepth_;
    compactSequences();
    compactActive();
}

// There is no runStarts() here, so a component first enabled during update() gets neither start()
// nor lateUpdate() until a later phase has started it.
void World::lateUpdate() {
    for (size_t i = 0; i < active_.size(); ++i) {
        Component* c = active_[i];
        if (c && (c->hooks_ & Component::kLateUpdate) && c->started_)
            guarded(*c, "lateUpdate", [&] { c->lateUpdate(); });
    }
    for (auto& m : moduleList_) m->lateUpdate();
    compactActive();
}

void World::endFrame() {
    flushDestroyQueue();
    if (!pendingScene_.empty()) {
        // The name is taken and cleared before loading, so a name put into pendingScene_ during
        // the load is kept for the next endFrame().
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        loadSceneNow(name);
    }
}

void World::render() {
    for (auto& m : moduleList_) m->render();
}

void World::gui() {
    for (size_t i = 0; i < active_.size(); ++i) {
        Component* c = active_[i];
        if (c && (c->hooks_ & Component::kGui) && c->started_) guarded(*c, "onGui", [&] { c->onGui(); });
    }
    for (auto& m : moduleList_) m->gui();
    compactActive();
}

// ---- destruction ----

void World::destroyComponentNow(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        disableHooks(c);
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    // A component that never woke gets no onDestroy. Clearing awoken_ keeps a second call from
    // repeating the hook.
    if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    c.awoken_ = false;
    stopSequences(c);
}

void World::destroyNow(GameObject& o) {
    // Children first, like a tree being taken down from the leaves.
    const auto kids = o.children_;
    // Goes through a copy, because hooks run here and may change children_.
    for (GameObject* k : kids) destroyNow(*k);
    for (auto& c : o.components_) destroyComponentNow(*c);
}

void World::flushDestroyQueue() {
    // Repeats until both queues are empty, since onDisable and onDestroy may destroy more. Each
    // pass moves the queues out first, so new entries do not disturb the lists being walked.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            destroyComponentNow(*c);
            auto& list = c->owner_->components_;
            // Erasing the owning pointer deletes the component, so its hooks must have run by now.
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
            GameObject::structureChanged();
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::unordered_set<const GameObject*> dead;
        for (auto& r : objs) {
            GameObject* o = r.get();
            if (!o) continue;
            destroyNow(*o);
            // Only the top of a destroyed tree is unlinked, to leave no dangling pointer in a
            // surviving parent. Links inside the tree stay, as the walk below needs them to
            // collect the descendants.
            if (o->parent_) {
                auto& sib = o->parent_->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
                o->parent_ = nullptr;
                GameObject::structureChanged();
            }
            std::vector<const GameObject*> stack{o};
            while (!stack.empty()) {
                const GameObject* x = stack.back();
                stack.pop_back();
                dead.insert(x);
                stack.insert(stack.end(), x->children_.begin(), x->children_.end());
            }
        }
        // Only components went in this pass; the loop condition checks for new entries.
        if (dead.empty()) continue;
        compactActive();
        // The objects are freed in a single sweep after all hooks of this pass, so those hooks can
        // still reach one another's objects.
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<GameObject>& o) { return dead.count(o.get()) != 0; }),
                       objects_.end());
    }
}

// ---- scenes ----

bool World::loadSceneNow(const std::string& name) {
    {
        // The new scene is built completely before the running one is touched; if that fails, the
        // old scene carries on unchanged.
        SceneBuilder builder(*this);
        auto built = builder.buildScene(name);
        if (!built) return false;
        commitScene(name, std::move(built->objects), built->settings);
    }
    // The old scene, the files and their parsed text are gone: their memory is not needed again.
    memory::returnFreed();
    return true;
}

void World::commitScene(std::string name, std::vector<std::unique_ptr<GameObject>> objects,
                        const nlohmann::json& settings) {
    // Modules hear of the unload while the old objects are still alive.
    for (auto& m : moduleList_) m->sceneUnloading();
    for (auto& o : objects_)
        if (!o->parent_ && !o->keepOnLoad_) destroy(*o);
    // Flushed here rather than at the end of the frame, so the old objects are gone before the new
    // ones wake.
    flushDestroyQueue();
    // Drops starts whose component went with the old scene; those of kept objects stay queued.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](auto& r) { return !r; }),
                        pendingStart_.end());
    // A scene left while frozen at time scale 0 would otherwise freeze the next one.
    Time::setTimeScale(1.0f);
    sceneName_ = std::move(name);
    // objects holds roots, each followed by its descendants.
    std::vector<std::pair<std::unique_ptr<GameObject>, std::vector<std::unique_ptr<GameObject>>>> groups;
    // The list A, A1, B, B1, B2 becomes the groups (A: A1) and (B: B1, B2). A child ahead of the
    // first root would have no group to join.
    for (auto& o : objects) {
        if (!o->parent_)
            groups.emplace_back(std::move(o), std::vector<std::unique_ptr<GameObject>>{});
        else
            groups.back().second.push_back(std::move(o));
    }
    // Groups are adopted one by one, so an awake() cannot find later roots through the world;
    // start() runs after all are in.
    for (auto& [root, rest] : groups) adopt(std::move(root), std::move(rest));
    for (auto& m : moduleList_) m->sceneLoaded(settings);
    Log::info("scene ", sceneName_, " loaded");
}

// ---- sequences ----

SequenceId World::schedule(Component& owner, Sequence::Handle h, SequenceId parent) {
    const SequenceId id = nextSequenceId_++;
    sequences_.push_back(Running{id, &owner, h, parent, Time::frameCount()});
    // Runs the sequence up to its first wait. Callers raise sequenceDepth_ beforehand, because a
    // compaction during the run would invalidate the index resumeAt() holds.
    resumeAt(sequences_.size() - 1);
    return id;
}

SequenceId World::startSequence(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return 0;
    ++sequenceDepth_;
    // The sequence may already have ended when its id is returned; isSequenceRunning() then gives
    // false.
    const SequenceId id = schedule(owner, h, 0);
    --sequenceDepth_;
    compactSequences();
    return id;
}

bool World::awaitChild(Sequence::Handle parent, Sequence::Handle child) {
    // Registers the child under the same owner and runs it at once. True keeps the parent
    // suspended, false lets it go on.
    size_t pi = sequences_.size();
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].handle == parent) pi = i;
    if (pi == sequences_.size()) {
        // The child's handle was released to this call, so it must be freed here when no parent
        // entry exists.
        child.destroy();
        return false;
    }
    const SequenceId parentId = sequences_[pi].id;
    // Id and owner are copied because schedule() may reallocate sequences_.
    Component* owner = sequences_[pi].owner;
    ++sequenceDepth_;
    const SequenceId childId = schedule(*owner, child, parentId);
    --sequenceDepth_;
    if (!isSequenceRunning(childId)) return false;  // finished at once: go straight on
    SequenceWake w;
    w.kind = SequenceWake::Child;
    w.child = childId;
    parent.promise().wake = std::move(w);
    return true;
}

void World::resumeAt(size_t i) {
    Sequence::Handle h = sequences_[i].handle;
    // Marks the frame as executing. A coroutine must not be destroyed while it runs, so
    // stopSequence() then only sets cancelled, and the frame is destroyed below once it has
    // suspended.
    sequences_[i].inside = true;
    h.resume();
    // The vector may have grown while the sequence ran; index i still names it.
    sequences_[i].inside = false;
    sequences_[i].suspendedFrame = Time::frameCount();
    if (h.done() || sequences_[i].cancelled) finishAt(i);
}

void World::finishAt(size_t i) {
    Running& s = sequences_[i];
    if (!s.handle) return;
    s.handle.destroy();
    s.handle = {};
    // Copied before the parent is resumed, which may grow the vector and invalidate s.
    const SequenceId id = s.id, parent = s.parent;
    if (!parent) return;
    const size_t pi = indexOf(parent);
    if (pi == sequences_.size()) return;
    Running& p = sequences_[pi];
    // A parent still inside is the one starting this child: awaitChild() sees that the child has
    // ended and lets it go on without a resume from here.
    if (!p.handle || p.cancelled || p.inside) return;
    const SequenceWake& w = p.handle.promise().wake;
    if (w.kind == SequenceWake::Child && w.child == id) {
        ++sequenceDepth_;
        // The parent goes on in the same frame. If C runs inside B and B inside A, the end of C
        // resumes B, and if B then ends, A is resumed as well.
        resumeAt(pi);
        --sequenceDepth_;
    }
}

size_t World::indexOf(SequenceId id) const {
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].id == id && sequences_[i].handle) return i;
    // The size stands for "not found". Finished entries keep their id until compaction, hence the
    // handle test above.
    return sequences_.size();
}

void World::stopSequence(SequenceId id) {
    const size_t i = indexOf(id);
    if (i == sequences_.size()) return;
    // Children of a stopped sequence stop with it.
    std::vector<SequenceId> kids;
    // Ids, not indices, are collected, since the recursive calls below may compact the vector.
    for (auto& s : sequences_)
        if (s.handle && s.parent == id) kids.push_back(s.id);
    Running& s = sequences_[i];
    s.cancelled = true;
    if (!s.inside) {
        s.handle.destroy();
        s.handle = {};
    }
    for (SequenceId k : kids) stopSequence(k);
    compactSequences();
}

void World::stopSequences(const Component& owner) {
    // Collected first, because stopSequence() can erase entries; an id already stopped as
    // another's child is simply not found.
    std::vector<SequenceId> ids;
    for (auto& s : sequences_)
        if (s.handle && s.owner == &owner) ids.push_back(s.id);
    for (SequenceId id : ids) stopSequence(id);
}

bool World::isSequenceRunning(SequenceId id) const {
    const size_t i = indexOf(id);
    // A cancelled sequence may still be executing its last stretch, but no longer counts as
    // running.
    return i != sequences_.size() && !sequences_[i].cancelled;
}

size_t World::runningSequenceCount() const {
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                             [](const Running& s) { return s.handle && !s.cancelled; }));
}

void World::compactSequences() {
    // Some caller up the stack still holds an index into sequences_; the outermost one compacts
    // when it is done.
    if (sequenceDepth_ > 0) return;
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const Running& s) { return !s.handle; }),
                     sequences_.end());
}

// ---- shorthands ----

GameObject* find(std::string_view name) { return World::current() ? World::current()->find(name) : nullptr; }
GameObject* findWithTag(std::string_view tag) {
    return World::current() ? World::current()->findWithTag(tag) : nullptr;
}
void destroy(GameObject& o) {
    // Goes by the object's own world, not the current one, so the right queue gets it when worlds
    // are nested.
    if (o.world()) o.world()->destroy(o);
}
void destroy(Component& c) {
    if (World* w = c.gameObject().world()) w->destroy(c);
}
void loadScene(const std::string& name) {
    if (World::current()) World::current()->loadScene(name);
}

}  // namespace engine
