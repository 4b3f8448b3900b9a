#pragma once
#include "engine/Engine.h"
#include "engine/render/Texture.h"

namespace game {

// A computer screen that shows a face when the player comes near, flickers and goes dark.
class DatorTriggerScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> soundHolder;
    engine::TextureRef screen;  // the face
    engine::TextureRef black;   // the dark screen
    engine::Ref<engine::GameObject> trigger;
    engine::Ref<engine::GameObject> datorScreen;

    static constexpr double kFaceSeconds = 1;
    static constexpr double kFlickerSeconds = 0.05;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence showScreen();

    static void describe(engine::Fields<DatorTriggerScript>& f) {
        f.field("soundHolder", &DatorTriggerScript::soundHolder)
            .field("screen", &DatorTriggerScript::screen)
            .field("black", &DatorTriggerScript::black)
            .field("trigger", &DatorTriggerScript::trigger)
            .field("datorScreen", &DatorTriggerScript::datorScreen);
    }

  private:
    void showImage(const engine::TextureRef& image);
};

}  // namespace game
