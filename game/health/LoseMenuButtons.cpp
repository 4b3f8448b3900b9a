/*
 * Turns touches on the lose screen into actions and keeps the text labels over their buttons.
 * update() casts a ray from a new touch through the main camera; press() compares the object hit
 * with the three buttons and hands the action to a component on another object. lateUpdate() works
 * apart from the touches and follows each button's renderer and position. A button therefore shows
 * by its renderer but answers by its colliders.
 */
#include "game/health/LoseMenuButtons.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/ads/PlayAds.h"
#include "game/menu/PressBackButton.h"
#include "game/menu/clickOptionButtonIG.h"

namespace game {
namespace {

// One enabled collider is enough; an unset or inactive button does not answer.
bool touchable(const engine::Ref<engine::GameObject>& button) {
    if (!button || !button->activeInHierarchy()) return false;
    for (auto* c : button->getComponents<engine::Collider>())
        if (c->enabled()) return true;
    return false;
}

// Fetches the component that carries out a press. The warning covers both an unset reference and a
// missing component, and the null result makes press() drop the action.
template <class T>
T* on(const engine::Ref<engine::GameObject>& holder, const char* field) {
    auto* c = holder ? holder->getComponent<T>() : nullptr;
    if (!c) engine::Log::warning("LoseMenuButtons: ", field, " is not set or lacks its component");
    return c;
}

}  // namespace

void LoseMenuButtons::onEnable() {
    for (auto& part : hud)
        if (part) part->setActive(false);
}

void LoseMenuButtons::update() {
    // A dialog over the screen (the options, the quit question) freezes the game and takes the
    // taps; so do the HUD's own controls.
    if (engine::Time::timeScale() == 0) return;
    engine::Camera* camera = engine::Camera::main();
    engine::UI* ui = engine::UI::of(gameObject());
    if (!camera) return;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch& touch = engine::Input::getTouch(i);
        // Only the frame in which a finger lands counts, so a finger held down does not repeat the
        // press.
        if (touch.phase != engine::TouchPhase::Began) continue;
        if (ui && ui->isPointerOverUI(touch.fingerId)) continue;
        const engine::Ray ray = camera->screenPointToRay(touch.position);
        auto hit = engine::raycast(ray.origin, ray.direction, kReach);
        if (!hit || !hit->gameObject) continue;
        press(*hit->gameObject);
        return;  // one press a frame: the first may have changed the screen
    }
}

// The touchable() tests matter for a direct caller too, who arrives here without a ray having hit
// a collider.
void LoseMenuButtons::press(engine::GameObject& button) {
    if (&button == btnMainMenu.get() && touchable(btnMainMenu)) {
        if (auto* ads = on<PlayAds>(gameController, "gameController")) ads->toMainMenu();
    } else if (&button == btnOptions.get() && touchable(btnOptions)) {
        // As the window losing focus pauses: the options menu over the frozen screen.
        if (auto* options = on<clickOptionButtonIG>(optionButton, "optionButton"))
            options->OnApplicationPause(true);
    } else if (&button == btnQuit.get() && touchable(btnQuit)) {
        if (auto* back = on<PressBackButton>(backKey, "backKey")) back->askToQuit();
    }
}

void LoseMenuButtons::lateUpdate() {
    if (!labels) return;
    engine::Camera* camera = engine::Camera::main();
    for (auto [name, button] : {std::pair{"MainMenu", &btnMainMenu},
                                {"Options", &btnOptions},
                                {"Quit", &btnQuit}}) {
        engine::GameObject* label = labels->findChild(name);
        if (!label) continue;
        auto* renderer = *button ? (*button)->getComponent<engine::MeshRenderer>() : nullptr;
        const bool showing = renderer && renderer->enabled() && (*button)->activeInHierarchy();
        // Written only on a change. The position below is left alone while the label is hidden.
        if (label->activeSelf() != showing) label->setActive(showing);
        if (!showing || !camera) continue;
        auto* rect = label->getComponent<engine::RectTransform>();
        engine::GameObject* canvas = labels.get();
        auto* area = canvas->getComponent<engine::RectTransform>();
        if (!rect || !area) continue;
        // Anchored at the lower left of a full-screen area: screen pixels over its scale.
        const engine::Vec3 p = camera->worldToScreenPoint((*button)->transform().position());
        const engine::Rect r = area->screenRect();
        // Keeps the divisions below from dividing by zero.
        if (r.width <= 0 || r.height <= 0) continue;
        const engine::Vec2 size = area->rect().size();
        // With an area 1920 pixels wide starting at x = 0 and 960 units wide in its own measure, a
        // button at pixel 480 puts the label at 480 * 960 / 1920 = 240.
        rect->setAnchoredPosition({(p.x - r.x) * size.x / r.width, (p.y - r.y) * size.y / r.height});
    }
}

ENGINE_COMPONENT(LoseMenuButtons)

}  // namespace game
