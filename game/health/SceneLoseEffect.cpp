/*
 * Runs the lose screen as a timed state machine. start() fills unset references by name, hides the
 * buttons and title and begins at EnemyAppear; update() then moves through the states, with timer
 * holding the seconds since the last change. The noise texture jumps to a new random offset every
 * frame, whatever the state. The menu items come back at the moment the noise starts to fade, and
 * the sequence rests in WaitingForInput.
 */
#include "game/health/SceneLoseEffect.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GameNames.h"

namespace game {
namespace {

engine::GameObject* findOrWarn(const char* name) {
    engine::GameObject* o = engine::find(name);
    if (!o) engine::Log::warning("SceneLoseEffect: no object named \"", name, "\" either");
    return o;
}

// The renderer of the object with the fallback name.
engine::MeshRenderer* rendererNamed(const char* name) {
    engine::GameObject* o = findOrWarn(name);
    if (!o) return nullptr;
    auto* r = o->getComponent<engine::MeshRenderer>();
    if (!r) engine::Log::warning("SceneLoseEffect: \"", name, "\" has no MeshRenderer");
    return r;
}

// A reference that is already set is kept. The lookup can fail too and leave it null, which is why
// the later uses test their references first.
void fallBack(engine::Ref<engine::MeshRenderer>& ref, const char* warning, const char* name) {
    if (ref) return;
    engine::Log::warning(warning);
    ref = rendererNamed(name);
}

// Colliders follow the renderer so that a hidden button takes no touches. The title passes
// touchable as false, and its colliders are left as they are.
void setButton(const engine::Ref<engine::MeshRenderer>& r, bool on, bool touchable) {
    if (!r) return;
    r->setEnabled(on);
    if (!touchable) return;
    for (auto* c : r->gameObject().getComponents<engine::Collider>()) c->setEnabled(on);
}

}  // namespace

void SceneLoseEffect::start() {
    if (!enemyObject) {
        engine::Log::warning("No Enemy Object in the Inspector");
        if (auto* o = findOrWarn(objects::golem)) enemyObject = &o->transform();
    }
    fallBack(staticObject, "No Static Object in the Inspector", objects::StaticObject);
    setStaticColour(3, 1);
    fallBack(btnMainMenu, "No btnMainMenu in the Inspector", objects::BtnMainMenu);
    fallBack(btnOptions, "No btnOptions in the Inspector", objects::BtnOptions);
    fallBack(btnQuit, "No btnQuit in the Inspector", objects::BtnQuit);
    fallBack(labelTitle, "No labelTitle in the Inspector", objects::Title);
    ShowMenuItems(false);
    // Needed because the default state, SceneLoaded, has no way out in update().
    currState = loseMenuState::EnemyAppear;
    timer = 0;
}

// The timer restarts with the state because the durations and fade ratios in update() count from
// the moment of entry.
void SceneLoseEffect::enter(loseMenuState next) {
    currState = next;
    timer = 0;
}

void SceneLoseEffect::setStaticColour(int channel, float value) {
    if (staticObject) staticObject->material().color[channel] = value;
}

void SceneLoseEffect::setLocalZ(engine::Transform& t, float z) {
    engine::Vec3 p = t.localPosition();
    p.z = z;
    t.setLocalPosition(p);
}

void SceneLoseEffect::OffsetMainTexture() {
    if (!staticObject) return;
    const float u = engine::Random::value();
    const float v = engine::Random::value();
    staticObject->material().textureOffset = engine::Vec2(u, v);
}

void SceneLoseEffect::ShowMenuItems(bool theBool) {
    setButton(btnMainMenu, theBool, true);
    setButton(btnOptions, theBool, true);
    setButton(btnQuit, theBool, true);
    setButton(labelTitle, theBool, false);
}

void SceneLoseEffect::update() {
    OffsetMainTexture();
    const float dt = engine::Time::deltaTime();
    timer += dt;
    switch (currState) {
        case loseMenuState::SceneLoaded:
        case loseMenuState::WaitingForInput:
            break;
        case loseMenuState::EnemyAppear:
            // Scaled by the frame time, so the distance doesn't depend on the frame rate: 1.5
            // units per second for 1.5 seconds moves the figure about 2.25 units.
            if (enemyObject) enemyObject->translate(engine::Vec3(0, 0, -enemyAppearSpeed * dt));
            if (timer > enemyAppearTime) enter(loseMenuState::EnemyDisappear);
            break;
        case loseMenuState::EnemyDisappear:
            // This state lasts a single frame: the figure is put at its final z and the reddening
            // starts on the next update.
            if (enemyObject) setLocalZ(*enemyObject, kEnemyGoneZ);
            enter(loseMenuState::StaticGoRed);
            break;
        case loseMenuState::StaticGoRed:
            // Blue and green drop together and leave the red channel alone; after 1 of the default
            // 2 seconds both stand at 0.5.
            setStaticColour(2, 1 - timer / staticGoRedTime);
            setStaticColour(1, 1 - timer / staticGoRedTime);
            if (timer > staticGoRedTime) {
                enter(loseMenuState::StaticFadeAway);
                if (staticObject) {
                    engine::Transform& t = staticObject->transform();
                    setLocalZ(t, kStripZ);
                    t.setLocalScale(kStripScale);
                }
                ShowMenuItems(true);
            }
            break;
        case loseMenuState::StaticFadeAway:
            setStaticColour(3, 1 - timer / staticFadeAwayTime);
            if (timer > staticFadeAwayTime) enter(loseMenuState::WaitingForInput);
            break;
    }
}

ENGINE_COMPONENT(SceneLoseEffect)

}  // namespace game
