#pragma once
// Lets a menu page be walked without touching it: put it on the page's root object. While it is
// the topmost active navigator, the arrow keys (a controller's d-pad) and flicks of the left
// stick move a highlight between the page's interactable buttons, a controller's A button (or
// Return) presses the highlighted one, and its B button presses `back`. The first move or press
// shows the highlight on `first` (or the top-left button); a touch hides it again. While any
// navigator is active the A button is taken by the menu, not turned into a centre tap.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"

namespace engine {

class Selectable;

class MenuNavigator : public Component {
  public:
    static constexpr float kStickFlick = 0.6f;  // stick deflection that counts as a move

    Ref<GameObject> first;  // highlighted first (default: the top-left button)
    Ref<GameObject> back;   // pressed by B (none: B does nothing here)

    // The button highlighted now (null: none is shown).
    Selectable* highlighted() const;
    // Highlights a button of the page (null: none).
    void highlight(Selectable* s);

    void awake() override;
    void onDisable() override;

    static void describe(Fields<MenuNavigator>& f) {
        f.field("first", &MenuNavigator::first).field("back", &MenuNavigator::back);
    }

  private:
    friend class UI;
    std::vector<Selectable*> candidates();
    void move(Vec2 direction);
    void navigate();

    Ref<Selectable> current_;
};

}  // namespace engine
