#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// A cue holder: each operation plays its clip once where the holder stands.
class MenuButtonSounds : public engine::Component {
  public:
    engine::AudioClipRef buttonLjud;
    engine::AudioClipRef difficultyLjud;

    void buttonClick();
    void difficultyClick();

    static void describe(engine::Fields<MenuButtonSounds>& f) {
        f.field("buttonLjud", &MenuButtonSounds::buttonLjud)
            .op("buttonClick", &MenuButtonSounds::buttonClick)
            .field("difficultyLjud", &MenuButtonSounds::difficultyLjud)
            .op("difficultyClick", &MenuButtonSounds::difficultyClick);
    }
};

}  // namespace game
