/*
 * Draws a label by picking a font atlas for the on-screen pixel size, laying the text out in the
 * rectangle and adding one quad per glyph to the draw list. The layout is kept between passes and
 * redone only when something in its key differs.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

std::vector<std::string> Text::lines() const {
    std::vector<std::string> out;
    for (const auto& l : layout_.lines) out.push_back(l.text);
    return out;
}

FontAtlas* Text::atlasFor(int pixelSize) {
    if (regularName_ != font || !regular_) {
        regularName_ = font;
        regular_ = Font::load(font);
    }
    Font* face = regular_.get();
    if (bold) {
        if (boldName_ != boldFont || !boldFace_) {
            boldName_ = boldFont;
            boldFace_ = Font::load(boldFont);
        }
        // If the bold font yields no face, the regular one is used.
        if (boldFace_) face = boldFace_.get();
    }
    return face ? &face->atlas(pixelSize) : nullptr;
}

void Text::emit(const GraphicPlacement& place, DrawList2D& list) {
    const Color c = drawnColor();
    if (c.a <= 0 || text.empty() || fontSize <= 0) return;
    // A fontSize of 14 at scale 1.5 gives 21 pixels; abs keeps the size positive under a mirrored
    // scale.
    const int px =
        static_cast<int>(std::lround(static_cast<float>(fontSize) * std::abs(place.scale.y)));
    if (px < 1) return;
    FontAtlas* atlas = atlasFor(px);
    if (!atlas) return;
    const Vec2 box = place.screen.size();
    if (key_.text != text || key_.pixelSize != px || key_.box != box ||
        key_.alignment != alignment || key_.wrap != wrap || key_.lineSpacing != lineSpacing ||
        key_.atlas != atlas || key_.atlasVersion != atlas->version()) {
        layoutText(*atlas, text, box, alignment, wrap, lineSpacing, layout_);
        // The atlas version is read after layoutText, so a change made during that layout does not
        // by itself force another one.
        key_ = Key{text, px, box, alignment, wrap, lineSpacing, atlas, atlas->version()};
    }
    // Whole pixels keep the glyphs sharp.
    const Vec2 origin(std::round(place.screen.x), std::round(place.screen.y));
    Quad2D q;
    q.color = c;
    q.texture = layout_.texture;
    for (const auto& g : layout_.glyphs) {
        q.min = origin + g.min;
        q.max = origin + g.max;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        list.add(q);
    }
}

ENGINE_COMPONENT(Text)

}  // namespace engine
