/*
 * A player entering starts a sequence that swaps the texture on the screen's renderer between two
 * images, with waits in between, and finally removes the trigger object.
 */
#include "game/events/DatorTriggerScript.h"

#include "engine/render/MeshRenderer.h"
#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void DatorTriggerScript::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(showScreen());
}

// Face for 1 s, dark for 0.05 s, face for 0.05 s, then dark for good: about 1.1 s in all.
engine::Sequence DatorTriggerScript::showScreen() {
    scare::cue(soundHolder, &PlaySounds::screenFace, "DatorTriggerScript");
    showImage(screen);
    co_await engine::wait(kFaceSeconds);
    showImage(black);
    co_await engine::wait(kFlickerSeconds);
    showImage(screen);
    co_await engine::wait(kFlickerSeconds);
    showImage(black);
    scare::remove(trigger);
}

void DatorTriggerScript::showImage(const engine::TextureRef& image) {
    // With no screen object set, the sound and the waits still run.
    if (!datorScreen) return;
    // material() is this renderer's own copy: other screens keep their look.
    if (auto* r = datorScreen->getComponent<engine::MeshRenderer>())
        r->material().mainTexture = image;
    else
        engine::Log::warning("DatorTriggerScript: \"", datorScreen->path(),
                             "\" has no MeshRenderer");
}

ENGINE_COMPONENT(DatorTriggerScript)

}  // namespace game
