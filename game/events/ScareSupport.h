#pragma once
// What the staged scares and Vorrelle's set pieces have in common: testing the entering body,
// playing a named cue on the level's sound holder, clips on a figure's animation player, and
// showing or removing objects the scene may have left unset.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "game/audio/PlaySounds.h"
#include "game/state/Shown.h"

namespace engine {
class Animation;
}

namespace game::scare {

// True when the body that entered belongs to an object with exactly this tag.
bool entered(const engine::Collider& other, std::string_view tag);

// Plays one cue of the holder's PlaySounds; an unset holder or one without PlaySounds is
// reported and skipped.
void cue(const engine::Ref<engine::GameObject>& holder, void (PlaySounds::*which)(),
         std::string_view caller);

// The animation player of an object; null (with a warning) when the object has none. An unset
// or removed object gives null quietly: a set piece that has run has lost its figure.
engine::Animation* animationOf(const engine::Ref<engine::GameObject>& holder,
                               std::string_view caller);
// Plays a named clip ("" is the player's default clip).
void playClip(const engine::Ref<engine::GameObject>& holder, const std::string& clip,
              std::string_view caller);

using game::setShown;
// Removes the object from the scene at the end of the frame; unset or gone: nothing.
void remove(const engine::Ref<engine::GameObject>& object);
// Plays a clip once where the component's object stands.
void playAtOwnPosition(const engine::Component& owner, const engine::AudioClipRef& clip);

// A whole number from 1 to `variants`, each equally likely, from the shared generator.
int drawVariant(int variants);
// Switches variant `number` (counted from 1) on, then every other one off in ascending order.
void keepOnly(const std::vector<engine::Ref<engine::GameObject>>& variants, int number);
// Both of the above; returns the draw.
int keepOneOf(const std::vector<engine::Ref<engine::GameObject>>& variants);

}  // namespace game::scare
