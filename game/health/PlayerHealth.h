#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class Image;
}

namespace game {

// The player's health. `health` decides death; `Tempohealth` drives the blood overlay and is
// the only value a recovery raises, so health comes back all at once when the overlay has
// faded fully. At zero health the death sequence freezes the player, shows Vorrelle's face,
// blacks out and leaves for the menu.
class PlayerHealth : public engine::Component {
  public:
    engine::Ref<engine::GameObject> gameController;
    engine::Ref<engine::GameObject> target;  // "LookAt", looked up every frame
    engine::Ref<engine::GameObject> vorrelle;
    float speed = 20;
    engine::Ref<engine::Transform> playerHead;
    engine::Ref<engine::Image> bloodScreenVorrelle;
    float healthDecayRateBlood = 0;
    float initialGreenLength = 0;  // not read
    float health = 100;
    float Tempohealth = 100;
    float differentHealtNumbers = 0;
    float differentHealtNumbersVorrelle = 0;  // not read
    float maxHealth = 100;
    bool playerBleed = true;
    bool playerRiven = true;
    bool BloodScreen = false;  // not read
    engine::Ref<engine::GameObject> stopWalk;
    engine::Ref<engine::GameObject> animationHolder;  // not read
    bool deadPlayer = false;
    engine::Ref<engine::GameObject> joystickMovement;
    engine::Ref<engine::GameObject> OptionButton;
    engine::AudioClipRef playerGethit;
    bool seeVorrelleFreeze = false;
    engine::Ref<engine::GameObject> swipeMovement;
    bool seeVorrelleGhost = false;                 // not read
    bool limit = false;                            // not read
    engine::Ref<engine::GameObject> vorrelleAnim;  // not read
    engine::Ref<engine::GameObject> screenSoundHolder;
    engine::Ref<engine::GameObject> playerStop;       // "Main Camera", looked up at start
    engine::Ref<engine::Component> playerStopscript;  // its "CameraFollowExample"
    float healthDecayRateModifier = 0.2f;             // not read
    float decayModifier = 0;                          // not read
    float startingHealth = 0;
    float height100 = 0;  // not read
    engine::Ref<engine::GameObject> blackScreen;
    engine::Ref<engine::GameObject> gameOverText;
    bool playerIsDead = false;
    float fadeSpeed = 1;     // not read
    bool tempBlock = false;  // not read
    bool fadeMusic = false;  // not read
    bool healthFull = false;
    engine::Ref<engine::GameObject> vorrelleTrigger;  // not read
    engine::Ref<engine::Transform> druskRenderer;     // not read
    engine::Ref<engine::Image> blackScreenEnd;
    float fadeBlackSpeed = 0;
    bool vorrelleNotActive = false;  // not read
    engine::Ref<engine::GameObject> VorrelleOnFace;
    bool vorrelleInActive = false;

    static constexpr float kFullHealth = 100;
    static constexpr double kFacePullSeconds = 0.5;
    static constexpr double kFaceFreeSeconds = 2;
    static constexpr double kBleedSeconds = 0.2;
    static constexpr double kFaceShownSeconds = 2;
    static constexpr double kBlackShownSeconds = 2;
    static constexpr double kGameOverSeconds = 6;
    static constexpr float kEndSceneTimeScale = 0.1f;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    virtual void HealthDecrease();
    virtual void HealthDecreaseBlood();
    virtual engine::Sequence HealthIncrease();
    virtual void HealthIncreaseBlood();
    virtual engine::Sequence playerDead();
    virtual void faceGhost();
    virtual engine::Sequence seeVorrelle();
    virtual void FadeToBlack();
    virtual void endScene();
    virtual engine::Sequence Fade(float startLevel, float endLevel, float duration);

    // The blood overlay's colour alpha for the current Tempohealth.
    float overlayAlpha() const;

    static void describe(engine::Fields<PlayerHealth>& f);

  private:
    void setOverlayAlpha(float a);
    void warnOnce(unsigned bit, const char* what);
    engine::WarnOnce warned_;
};

}  // namespace game
