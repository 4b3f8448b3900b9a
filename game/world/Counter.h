#pragma once
#include "engine/Engine.h"
#include "engine/render/Texture.h"

namespace game {

// The book count. Unlike the keys, the displayed digit is the state that advances: the count
// moves only when the digit does, so nothing goes past eight.
class Counter : public engine::Component {
  public:
    engine::TextureRef zero, one, two, tree, four, five, six, seven, eight;
    int counter = 0;  // 0..8
    engine::Ref<engine::GameObject> wellDoneText;

    static constexpr int kAllBooks = 8;

    void countUp();

    void awake() override;

    static void describe(engine::Fields<Counter>& f) {
        f.field("zero", &Counter::zero)
            .field("one", &Counter::one)
            .field("two", &Counter::two)
            .field("tree", &Counter::tree)
            .field("four", &Counter::four)
            .field("five", &Counter::five)
            .field("six", &Counter::six)
            .field("seven", &Counter::seven)
            .field("eight", &Counter::eight)
            .field("counter", &Counter::counter)
            .field("wellDoneText", &Counter::wellDoneText)
            .op("countUp", &Counter::countUp);
    }
};

}  // namespace game
