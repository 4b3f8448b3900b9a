#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// A cue holder: each operation plays its clip once where the holder stands.
class MenuSounds : public engine::Component {
  public:
    engine::AudioClipRef clickSound;
    engine::AudioClipRef diffclickSound;

    void buttonClick();
    void diffbuttonClick();

    static void describe(engine::Fields<MenuSounds>& f) {
        f.field("clickSound", &MenuSounds::clickSound)
            .op("buttonClick", &MenuSounds::buttonClick)
            .field("diffclickSound", &MenuSounds::diffclickSound)
            .op("diffbuttonClick", &MenuSounds::diffbuttonClick);
    }
};

// MenuSounds.buttonClick / diffbuttonClick on the menu sound holder (menus and the ads' dialogs).
void buttonClick(const engine::Ref<engine::GameObject>& ljudHolder);
void diffbuttonClick(const engine::Ref<engine::GameObject>& ljudHolder);

}  // namespace game
