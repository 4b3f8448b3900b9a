#pragma once
#include "engine/Engine.h"

namespace game {

// A quit button: ends the application (the preference store is saved on the way out).
class QuitApplication : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ljudHolder;

    void quitGame();

    static void describe(engine::Fields<QuitApplication>& f) {
        f.field("ljudHolder", &QuitApplication::ljudHolder)
            .op("quitGame", &QuitApplication::quitGame);
    }
};

}  // namespace game
