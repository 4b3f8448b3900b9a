#pragma once
// Who holds the player's controls in a level. A sequence that takes them away (a caught
// sequence, the light-off event) holds them until it hands them back. Death and the end of the
// level hold them for good, and the first of the two is the level's outcome: a dead player does
// not win and a winner is not drained. Dialogs the player opens over a level give back only what
// they took, never controls that a sequence holds. Holders are weak references: when a scene
// goes, its holds go with it.
#include <functional>

#include "engine/Engine.h"

namespace game {

class PlayerControls {
  public:
    enum class Outcome { None, Dead, Won };

    // A sequence takes the controls away; each take is one hold.
    static void take(const engine::Component& holder);
    // Drops one hold of `holder`. False once the level has an outcome: the caller then gives
    // nothing back.
    static bool handBack(const engine::Component& holder);
    // A sequence or the outcome holds the controls.
    static bool held();

    // Claims the level's outcome; false when it already has one.
    static bool finish(Outcome outcome, const engine::Component& holder);
    static Outcome outcome();
    static bool dead() { return outcome() == Outcome::Dead; }

    // Runs `then` once the last sequence hands the controls back (at once when none holds
    // them); never after an outcome. A dialog closed over a sequence gives back through this
    // what it took, so that the sequence need not know of it. Dropped with `owner`.
    static void whenHandedBack(const engine::Component& owner, std::function<void()> then);
    static bool won() { return outcome() == Outcome::Won; }
};

}  // namespace game
