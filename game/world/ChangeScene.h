#pragma once
#include "engine/Engine.h"

namespace game {

// On the player's object: reaching a "TheEnd" zone congratulates and switches Vorrelle and the
// look area off. It neither pays points nor leaves the scene.
class ChangeScene : public engine::Component {
  public:
    engine::Ref<engine::GameObject> congratText;
    engine::Ref<engine::GameObject> stopMovement;  // not read
    engine::Ref<engine::GameObject> stopGirl;
    engine::Ref<engine::GameObject> touchArea;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<ChangeScene>& f) {
        f.field("congratText", &ChangeScene::congratText)
            .field("stopMovement", &ChangeScene::stopMovement)
            .field("stopGirl", &ChangeScene::stopGirl)
            .field("touchArea", &ChangeScene::touchArea);
    }
};

}  // namespace game
