/*
 * Carries a component's enabled switch and sequence calls through to the World that owns its
 * object. The flag is kept here, while the world runs the activation hooks and the sequences.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::typeName() const { return info_ ? info_->name : fallbackTypeName_; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World* w = owner_ ? owner_->world() : nullptr;
    // Before awake, or while the object is inactive, only the flag changes and no hook runs.
    if (!w || !owner_->activeInHierarchy() || !awoken_) return;
    if (on)
        w->activate(*this);
    else
        w->deactivate(*this);
}

SequenceId Component::startSequence(Sequence sequence) {
    World* w = owner_ ? owner_->world() : nullptr;
    // Only the object's activity matters; a disabled component can still start one. An id of 0
    // means nothing started.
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
