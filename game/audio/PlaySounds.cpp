/*
 * Turns a named cue into a one-shot sound in the world. Each operation passes its clip field to
 * cue, which forwards to playCueAt, and that asks the current audio system to play at the holder's
 * position. The other cue holders call playCueAt directly, so a change there reaches them too.
 */
#include "game/audio/PlaySounds.h"

#include "engine/audio/Audio.h"

namespace game {

// Needs only a component for its position, so the holder doesn't have to be a PlaySounds. With no
// current audio system the cue is dropped silently.
void playCueAt(const engine::Component& holder, const engine::AudioClipRef& clip) {
    if (!clip) return;
    if (auto* audio = engine::Audio::current())
        audio->playClipAtPoint(clip, holder.transform().position(), 1.0f);
}

void PlaySounds::cue(const engine::AudioClipRef& clip) {
    playCueAt(*this, clip);
}

void PlaySounds::describe(engine::Fields<PlaySounds>& f) {
    using P = PlaySounds;
    // Some clip and operation names differ only in the case of one letter, as flyingHink and
    // FlyingHink or HitByVorrelle and hitByVorrelle, so take care with the spelling here.
    f.field("seeSound", &P::seeSound)
        .field("screamSound", &P::screamSound)
        .field("walkSound", &P::walkSound)
        .field("flicker", &P::flicker)
        .field("faceSee", &P::faceSee)
        .field("lightSwitch", &P::lightSwitch)
        .field("tavlaHead", &P::tavlaHead)
        .field("doorSlam", &P::doorSlam)
        .field("faceScreen", &P::faceScreen)
        .field("standVorrelle", &P::standVorrelle)
        .field("scareFace", &P::scareFace)
        .field("scaryBang", &P::scaryBang)
        .field("vorrelleHeadGarderob", &P::vorrelleHeadGarderob)
        .field("flyingHink", &P::flyingHink)
        .field("vorrelleBreath", &P::vorrelleBreath)
        .field("boomSound", &P::boomSound)
        .field("vorrelleEndLjud", &P::vorrelleEndLjud)
        .field("HitByVorrelle", &P::HitByVorrelle)
        .field("FallGround", &P::FallGround)
        .op("inDoor", &P::inDoor)
        .op("vorrelleScream", &P::vorrelleScream)
        .op("vorrelleWalk", &P::vorrelleWalk)
        .op("flickerLight", &P::flickerLight)
        .op("vorrelleFace", &P::vorrelleFace)
        .op("lightButton", &P::lightButton)
        .op("headTavla", &P::headTavla)
        .op("slamDoor", &P::slamDoor)
        .op("screenFace", &P::screenFace)
        .op("vorrelleStand", &P::vorrelleStand)
        .op("faceScare", &P::faceScare)
        .op("bangLjud", &P::bangLjud)
        .op("HeadGarde", &P::HeadGarde)
        .op("FlyingHink", &P::FlyingHink)
        .op("VorrelleBreath", &P::VorrelleBreath)
        .op("BoomSound", &P::BoomSound)
        .op("VorrelleEndLjud", &P::VorrelleEndLjud)
        .op("hitByVorrelle", &P::hitByVorrelle)
        .op("fallGround", &P::fallGround);
}

ENGINE_COMPONENT(PlaySounds)

}  // namespace game
