/*
 * Helpers for scripted scenes: a tag test, calls into an object's sound or animation component,
 * removal, and the choice of one variant among several. cue(), animationOf() and remove() test
 * their reference before using it, and `caller` goes into the log so that a warning names the
 * script behind it. For variants, keepOneOf() passes the draw of drawVariant() to keepOnly(); the
 * draw counts from 1 while the list is indexed from 0.
 */
#include "game/events/ScareSupport.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"

namespace game::scare {

bool entered(const engine::Collider& other, std::string_view tag) {
    return other.gameObject().compareTag(tag);
}

void cue(const engine::Ref<engine::GameObject>& holder, void (PlaySounds::*which)(),
         std::string_view caller) {
    if (!holder) {
        engine::Log::warning(caller, ": no soundHolder set; the cue is skipped");
        return;
    }
    if (auto* sounds = holder->getComponent<PlaySounds>())
        (sounds->*which)();
    else
        engine::Log::warning(caller, ": \"", holder->path(),
                             "\" has no PlaySounds; the cue is skipped");
}

engine::Animation* animationOf(const engine::Ref<engine::GameObject>& holder,
                               std::string_view caller) {
    // This return has to come before the warning, which reads holder->path() and so needs an
    // object.
    if (!holder || holder->isDestroyed()) return nullptr;
    auto* anim = holder->getComponent<engine::Animation>();
    if (!anim) engine::Log::warning(caller, ": \"", holder->path(), "\" has no animation player");
    return anim;
}

void playClip(const engine::Ref<engine::GameObject>& holder, const std::string& clip,
              std::string_view caller) {
    if (auto* anim = animationOf(holder, caller)) anim->play(clip);
}

void remove(const engine::Ref<engine::GameObject>& object) {
    if (object) engine::destroy(*object);
}

void playAtOwnPosition(const engine::Component& owner, const engine::AudioClipRef& clip) {
    if (!clip) return;
    if (auto* audio = engine::Audio::current())
        audio->playClipAtPoint(clip, owner.transform().position());
}

int drawVariant(int variants) {
    // The integer range leaves out its upper end.
    return engine::Random::range(1, variants + 1);
}

void keepOnly(const std::vector<engine::Ref<engine::GameObject>>& variants, int number) {
    // Every variant is set, whatever the scene left active.
    if (number >= 1 && number <= static_cast<int>(variants.size()))
        setShown(variants[static_cast<size_t>(number - 1)], true);
    // With three variants and number 2, index 1 goes on first, then 0 and 2 go off. A number
    // outside 1 to 3 matches no index, so all three are hidden.
    for (size_t i = 0; i < variants.size(); ++i)
        if (static_cast<int>(i) + 1 != number) setShown(variants[i], false);
}

int keepOneOf(const std::vector<engine::Ref<engine::GameObject>>& variants) {
    const int number = drawVariant(static_cast<int>(variants.size()));
    keepOnly(variants, number);
    return number;
}

}  // namespace game::scare
