#pragma once
// Scene glue: calls scene-bound operations when a body with a given tag enters this object's
// trigger volume, so that a level can tie an animation, a sound or any named operation to the
// player walking somewhere without a component of its own.
//
//   { "type": "TriggerAction", "tag": "Player", "once": true,
//     "onEnter": [{"target": "Crypt/Winch", "call": "Animation.play", "arg": "gateLift"}] }
//
// With `once` the calls run on the first matching entry only; otherwise on every one.
#include <string>

#include "engine/scene/Action.h"
#include "engine/scene/Registry.h"

namespace engine {

class TriggerAction : public Component {
  public:
    std::string tag = "Player";
    bool once = true;
    Action onEnter;
    int timesFired = 0;

    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<TriggerAction>& f) {
        f.field("tag", &TriggerAction::tag)
            .field("once", &TriggerAction::once)
            .field("onEnter", &TriggerAction::onEnter)
            .field("timesFired", &TriggerAction::timesFired);
    }
};

}  // namespace engine
