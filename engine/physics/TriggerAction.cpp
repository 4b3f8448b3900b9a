/*
 * Filters trigger entries by tag and the once limit, counting each accepted entry before onEnter
 * is invoked.
 */
#include "engine/physics/TriggerAction.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_COMPONENT(TriggerAction)

void TriggerAction::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tag)) return;
    if (once && timesFired > 0) return;
    ++timesFired;
    onEnter.invoke();
}

}  // namespace engine
