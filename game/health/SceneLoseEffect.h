#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

enum class loseMenuState : std::int32_t {
    SceneLoaded = 0,
    EnemyAppear = 1,
    EnemyDisappear = 2,
    StaticGoRed = 3,
    StaticFadeAway = 4,
    WaitingForInput = 5,
};

// The lose screen: the figure comes at the camera and vanishes, the noise turns red, shrinks to
// a strip and fades, and only then do the buttons and the title appear (and take touches).
class SceneLoseEffect : public engine::Component {
  public:
    engine::Ref<engine::Transform> enemyObject;
    engine::Ref<engine::MeshRenderer> staticObject;
    engine::Ref<engine::MeshRenderer> btnMainMenu;
    engine::Ref<engine::MeshRenderer> btnOptions;
    engine::Ref<engine::MeshRenderer> btnQuit;
    engine::Ref<engine::MeshRenderer> labelTitle;
    loseMenuState currState = loseMenuState::SceneLoaded;
    float timer = 0;  // seconds in the current state
    float enemyAppearTime = 1.5f;
    float staticGoRedTime = 2;
    float staticFadeAwayTime = 2;
    float enemyAppearSpeed = 1.5f;  // units per second along the figure's own z

    static constexpr float kEnemyGoneZ = -10;
    static constexpr float kStripZ = 0.6f;
    static constexpr engine::Vec3 kStripScale{0.2f, 1, 0.15f};

    void start() override;
    void update() override;
    virtual void OffsetMainTexture();
    virtual void ShowMenuItems(bool theBool);

    static void describe(engine::Fields<SceneLoseEffect>& f) {
        using S = SceneLoseEffect;
        f.field("enemyObject", &S::enemyObject)
            .field("staticObject", &S::staticObject)
            .field("btnMainMenu", &S::btnMainMenu)
            .field("btnOptions", &S::btnOptions)
            .field("btnQuit", &S::btnQuit)
            .field("labelTitle", &S::labelTitle)
            .field("currState", &S::currState)
            .field("timer", &S::timer)
            .field("enemyAppearTime", &S::enemyAppearTime)
            .field("staticGoRedTime", &S::staticGoRedTime)
            .field("staticFadeAwayTime", &S::staticFadeAwayTime)
            .field("enemyAppearSpeed", &S::enemyAppearSpeed)
            .op("OffsetMainTexture", &S::OffsetMainTexture)
            .op("ShowMenuItems", &S::ShowMenuItems);
    }

  private:
    void enter(loseMenuState next);
    void setStaticColour(int channel, float value);
    void setLocalZ(engine::Transform& t, float z);
};

}  // namespace game
