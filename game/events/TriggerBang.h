/*
 * A one-shot trigger component whose only scene link, soundHolder, is the object the bang is
 * played through.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// A bang, once.
class TriggerBang : public engine::Component {
  public:
    engine::Ref<engine::GameObject> soundHolder;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<TriggerBang>& f) {
        f.field("soundHolder", &TriggerBang::soundHolder);
    }
};

}  // namespace game
