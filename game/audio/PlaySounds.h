#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// The level's sound holder: one clip per named cue. Every cue plays once, at full volume, where
// the holder stands, on a temporary emitter that outlives the caller.
class PlaySounds : public engine::Component {
  public:
    engine::AudioClipRef seeSound, screamSound, walkSound, flicker, faceSee, lightSwitch, tavlaHead,
        doorSlam, faceScreen, standVorrelle, scareFace, scaryBang, vorrelleHeadGarderob, flyingHink,
        vorrelleBreath, boomSound, vorrelleEndLjud, HitByVorrelle, FallGround;

    void inDoor() { cue(seeSound); }
    void vorrelleScream() { cue(screamSound); }
    void vorrelleWalk() { cue(walkSound); }
    void flickerLight() { cue(flicker); }
    void vorrelleFace() { cue(faceSee); }
    void lightButton() { cue(lightSwitch); }
    void headTavla() { cue(tavlaHead); }
    void slamDoor() { cue(doorSlam); }
    void screenFace() { cue(faceScreen); }
    void vorrelleStand() { cue(standVorrelle); }
    void faceScare() { cue(scareFace); }
    void bangLjud() { cue(scaryBang); }
    void HeadGarde() { cue(vorrelleHeadGarderob); }
    void FlyingHink() { cue(flyingHink); }
    void VorrelleBreath() { cue(vorrelleBreath); }
    void BoomSound() { cue(boomSound); }
    void VorrelleEndLjud() { cue(vorrelleEndLjud); }
    void hitByVorrelle() { cue(HitByVorrelle); }
    void fallGround() { cue(FallGround); }

    // Plays a clip once at this object's position; an empty clip plays nothing.
    void cue(const engine::AudioClipRef& clip);

    static void describe(engine::Fields<PlaySounds>& f);
};

// Plays a clip once at the position of the component's object (shared by the cue holders).
void playCueAt(const engine::Component& holder, const engine::AudioClipRef& clip);

}  // namespace game
