#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// Carries a dormant way to the "MainMenu" scene; none of its fields is read.
class ClickOK : public engine::Component {
  public:
    engine::Ref<engine::GameObject> audioStop;
    engine::Ref<engine::GameObject> fadeOut;
    engine::AudioClipRef KlickLjud;

    static constexpr double kLoadDelay = 4.0;

    engine::Sequence mainMenu();

    static void describe(engine::Fields<ClickOK>& f) {
        f.field("audioStop", &ClickOK::audioStop)
            .field("fadeOut", &ClickOK::fadeOut)
            .field("KlickLjud", &ClickOK::KlickLjud)
            .op("mainMenu", &ClickOK::mainMenu);
    }
};

}  // namespace game
