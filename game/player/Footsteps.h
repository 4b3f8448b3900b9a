#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/CharacterController.h"

namespace game {

// A looping footstep sound chosen by the surface the capsule touches (by the touched object's
// name), with head bob; switched by walk and stopwalk.
class Footsteps : public engine::Component {
  public:
    engine::AudioClipRef footstepGrass;
    engine::AudioClipRef footstepWood;  // not played: wood is silent
    engine::AudioClipRef footstepConcrete;
    engine::Ref<engine::GameObject> animationHolder;
    bool isWalking = true;
    bool grassWalk = false;
    bool woodWalk = false;
    bool concreteWalk = false;
    bool walkingSand = false;    // the grass clip runs
    bool walkingTrappa = false;  // the concrete clip runs

    void awake() override;
    void walk();
    void stopwalk();
    // Called for each object the capsule touched during a move.
    void onControllerHit(const engine::ControllerHit& hit);

    static void describe(engine::Fields<Footsteps>& f) {
        f.field("footstepGrass", &Footsteps::footstepGrass)
            .field("footstepWood", &Footsteps::footstepWood)
            .field("footstepConcrete", &Footsteps::footstepConcrete)
            .field("animationHolder", &Footsteps::animationHolder)
            .field("isWalking", &Footsteps::isWalking)
            .field("grassWalk", &Footsteps::grassWalk)
            .field("woodWalk", &Footsteps::woodWalk)
            .field("concreteWalk", &Footsteps::concreteWalk)
            .field("walkingSand", &Footsteps::walkingSand)
            .field("walkingTrappa", &Footsteps::walkingTrappa)
            .op("walk", &Footsteps::walk)
            .op("stopwalk", &Footsteps::stopwalk);
    }

  private:
    void startClip(const engine::AudioClipRef& clip);
};

}  // namespace game
