#pragma once
#include "engine/Engine.h"
#include "engine/render/Texture.h"

namespace game {

// The key count and its on-screen digit. The digit follows the count every frame; there are
// digits up to six, so seven or more keys keep showing six.
class CountKey : public engine::Component {
  public:
    int keys = 0;
    engine::TextureRef zero, one, two, tree, four, five, six;

    void countUpKey() { ++keys; }
    // Called only while keys is above 0 (the doors check first).
    void countDownKey() { --keys; }

    void awake() override;
    void update() override;

    static void describe(engine::Fields<CountKey>& f) {
        f.field("keys", &CountKey::keys)
            .field("zero", &CountKey::zero)
            .field("one", &CountKey::one)
            .field("two", &CountKey::two)
            .field("tree", &CountKey::tree)
            .field("four", &CountKey::four)
            .field("five", &CountKey::five)
            .field("six", &CountKey::six)
            .op("countUpKey", &CountKey::countUpKey)
            .op("countDownKey", &CountKey::countDownKey);
    }
};

}  // namespace game
