/*
 * Gives component classes their numbers and passes a component's state changes and sequence
 * requests on to the world that holds its owner. The component keeps only its own flags;
 * activation hooks and running sequences are the world's work, so without a world there is nothing
 * to forward to.
 */
#include "engine/scene/Component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

std::uint32_t componentTypeIdOf(const std::type_info& type) {
    static std::mutex lock;
    // type_index compares as dynamic_cast does: by name for a class seen from two libraries,
    // by address for classes of an unnamed namespace (which may share a name).
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    const std::lock_guard<std::mutex> hold(lock);
    // Numbers start at 1 because isA reads 0 as "not numbered". The size is taken before
    // insertion, so the first class gets 1; a class already present keeps its number.
    const auto [it, added] = ids.try_emplace(type, static_cast<std::uint32_t>(ids.size() + 1));
    return it->second;
}

Component::~Component() = default;

const std::string& Component::typeName() const { return info_ ? info_->name : fallbackTypeName_; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World* w = owner_ ? owner_->world() : nullptr;
    // On an inactive object, or before awake, only the flag changes and no hook runs from here.
    if (!w || !owner_->activeInHierarchy() || !awoken_) return;
    if (on)
        w->activate(*this);
    else
        w->deactivate(*this);
}

SequenceId Component::startSequence(Sequence sequence) {
    World* w = owner_ ? owner_->world() : nullptr;
    // The object must be active, but the component itself may be disabled. The id 0 means nothing
    // was started.
    if (!w || !owner_->activeInHierarchy()) {
        Log::warning("Sequence not started: ", owner_ ? owner_->path() : std::string("?"), " is inactive");
        return 0;
    }
    return w->startSequence(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) {
    if (World* w = owner_->world()) w->stopSequence(id);
}

void Component::stopAllSequences() {
    if (World* w = owner_->world()) w->stopSequences(*this);
}

bool Component::isSequenceRunning(SequenceId id) const {
    World* w = owner_->world();
    return w && w->isSequenceRunning(id);
}

}  // namespace engine
