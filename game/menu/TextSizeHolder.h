#pragma once
#include "engine/Engine.h"

namespace game {

// Holds a font size; no behaviour.
class TextSizeHolder : public engine::Component {
  public:
    int fontSize = 0;

    static void describe(engine::Fields<TextSizeHolder>& f) {
        f.field("fontSize", &TextSizeHolder::fontSize);
    }
};

}  // namespace game
