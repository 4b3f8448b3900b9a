#pragma once
// A button: a click is a finger going down and coming up over the same button while it is
// interactable. A non-interactable button still takes the touch (nothing beneath it sees it)
// but does not click. Each click runs onClickSound, then the global click listener, then onClick.
#include <functional>

#include "engine/scene/Action.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  public:
    Action onClick;
    Action onClickSound;  // for a click sound, kept apart from the button's own work

    // Clicks as if tapped (when interactable and active).
    void click();

    // A listener told of every click of every button (audio attaches a click sound here).
    using ClickListener = std::function<void(Button&)>;
    static void setClickListener(ClickListener listener);

    void onPointerUp(const PointerEvent& e) override;

    static void describe(Fields<Button>& f) {
        describeSelectable(f);
        f.field("onClick", &Button::onClick)
            .field("onClickSound", &Button::onClickSound)
            .op("click", &Button::click);
    }
};

}  // namespace engine
