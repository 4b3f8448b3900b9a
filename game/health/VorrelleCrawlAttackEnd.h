#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// The end of the crawling attack: the attack is shown with its sound, the screen goes black for
// a moment, and four seconds after the catch the player moves again and the roaming Vorrelle
// is back. Health is not touched.
class VorrelleCrawlAttackEnd : public engine::Component {
  public:
    engine::Ref<engine::GameObject> vorrelleCrawlAttack;
    engine::Ref<engine::GameObject> blackScreen;
    engine::Ref<engine::GameObject> vorrelleCrawlFace;
    engine::Ref<engine::GameObject> vorrelle;
    engine::Ref<engine::GameObject> stopMovement;  // carries FPSControllerNEW
    engine::Ref<engine::GameObject> touchArea;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> joystickScript;
    engine::Ref<engine::GameObject> optionButton;
    engine::AudioClipRef crawlSound;
    engine::Ref<engine::GameObject> headBob;
    engine::Ref<engine::GameObject> playerStop;       // "Main Camera", found at start
    engine::Ref<engine::Component> playerStopscript;  // its CameraFollowExample

    static constexpr double kFaceSeconds = 3.8;
    static constexpr double kBlackSeconds = 0.2;

    void start() override;
    virtual void crawlEnd();
    virtual engine::Sequence blackScreenEnd();

    static void describe(engine::Fields<VorrelleCrawlAttackEnd>& f) {
        using V = VorrelleCrawlAttackEnd;
        f.field("vorrelleCrawlAttack", &V::vorrelleCrawlAttack)
            .field("blackScreen", &V::blackScreen)
            .field("vorrelleCrawlFace", &V::vorrelleCrawlFace)
            .field("vorrelle", &V::vorrelle)
            .field("stopMovement", &V::stopMovement)
            .field("touchArea", &V::touchArea)
            .field("joystick", &V::joystick)
            .field("joystickScript", &V::joystickScript)
            .field("optionButton", &V::optionButton)
            .field("crawlSound", &V::crawlSound)
            .field("headBob", &V::headBob)
            .field("playerStop", &V::playerStop)
            .field("playerStopscript", &V::playerStopscript)
            .op("crawlEnd", &V::crawlEnd)
            .op("blackScreenEnd", &V::blackScreenEnd);
    }

  private:
    void setMovement(bool on);
};

}  // namespace game
