#pragma once
// The immediate-mode UI, for a component's onGui():
//
//   void onGui() override {
//       value = engine::Gui::horizontalSlider(engine::Rect(x, y, w, h), value, 10, 600, track,
//       thumb);
//   }
//
// Coordinates are screen pixels from the TOP-LEFT corner with y growing downwards (unlike the
// retained UI, which measures from the lower left). Controls read the touches of the frame; what
// they draw goes into the frame's draw list after the retained UI. A control is known by its
// place in the order of the pass's calls, so call the same controls in the same order each pass.
#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"

namespace engine {

struct GuiStyle {
    Color color{1, 1, 1, 1};  // background tint (the texture's, or a plain colour)
    TextureRef texture;
    float fixedWidth = 0;   // 0: take the width from the rectangle
    float fixedHeight = 0;  // 0: take the height from the rectangle
    Color textColor{1, 1, 1, 1};
    int fontSize = 14;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool drawBackground = true;
};

// Scene files: {"color": "#ffffff", "texture": "textures/x.png", "fixedWidth": 0, "fixedHeight": 0,
//               "textColor": [1, 1, 1], "fontSize": 14, "alignment": "MiddleCenter",
//               "drawBackground": true}
template <>
struct FieldTraits<GuiStyle> {
    static const char* name() { return "immediate-mode style"; }
    static void read(const nlohmann::json& j, GuiStyle& v, LoadContext& ctx);
    static std::string write(const GuiStyle& v);
};

class Gui {
  public:
    // A horizontal slider over r; the thumb is thumb.fixedWidth wide (r's height when 0).
    // Pressing the track jumps the thumb's centre to the finger; dragging moves it. Returns the
    // value, always within left..right (either may be the larger).
    static float horizontalSlider(const Rect& r, float value, float left, float right,
                                  const GuiStyle& slider, const GuiStyle& thumb);
    static void label(const Rect& r, const std::string& text, const GuiStyle& style = {});
    static void box(const Rect& r, const GuiStyle& style);
    // True in the pass where a finger that went down on it comes up over it.
    static bool button(const Rect& r, const std::string& text, const GuiStyle& style);

    // Called by the UI module at the end of each pass.
    struct Driver {
        static void endPass(DrawList2D& list);
        static void reset();
    };
};

}  // namespace engine
