#pragma once
#include "engine/Engine.h"

namespace game {

// Shows the balance in the levels menu only while a level is still locked.
class CheckIfAllLevelOpen : public engine::Component {
  public:
    engine::Ref<engine::GameObject> level2Text;
    engine::Ref<engine::GameObject> level3Text;
    engine::Ref<engine::GameObject> PointsText;
    engine::Ref<engine::GameObject> Points;

    void update() override;

    static void describe(engine::Fields<CheckIfAllLevelOpen>& f) {
        f.field("level2Text", &CheckIfAllLevelOpen::level2Text)
            .field("level3Text", &CheckIfAllLevelOpen::level3Text)
            .field("PointsText", &CheckIfAllLevelOpen::PointsText)
            .field("Points", &CheckIfAllLevelOpen::Points);
    }
};

}  // namespace game
