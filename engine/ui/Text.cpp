/*
 * Turns a string into glyph quads at the pixel size it takes on screen and adds them to a draw
 * list. The emit method keeps its last layout and redoes it only when an input or a font atlas has
 * changed. atlasFor picks the face and loads it when its name changes, and layoutText fills
 * layout_, which the accessors read.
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
        drawnAtlas_ = nullptr;  // it may have gone with the old face
    }
    Font* face = regular_.get();
    if (bold) {
        if (boldName_ != boldFont || !boldFace_) {
            boldName_ = boldFont;
            boldFace_ = Font::load(boldFont);
            drawnAtlas_ = nullptr;
        }
        // A bold face that did not load leaves the regular one in use.
        if (boldFace_) face = boldFace_.get();
    }
    return face ? &face->atlas(pixelSize) : nullptr;
}

void Text::emit(const GraphicPlacement& place, DrawList2D& list) {
    const Color c = drawnColor();
    if (c.a <= 0 || text.empty() || fontSize <= 0) return;
    const float scale = std::abs(place.scale.y);
    // A fontSize of 14 at scale 1.5 gives 21 pixels.
    const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
    if (px < 1) return;
    FontAtlas* atlas = atlasFor(px);
    if (!atlas) return;
    const int minPx =
        bestFit ? std::clamp(static_cast<int>(std::lround(static_cast<float>(minFontSize) * scale)),
                             1, px)
                : 0;
    const Vec2 box = place.screen.size();
    const Key key{text, px, box, alignment, wrap, lineSpacing, minPx, atlas, atlas->version()};
    // With bestFit the drawn atlas can be another one than the key's, so its version is checked
    // separately.
    if (!(key_ == key) || !drawnAtlas_ || drawnAtlas_->version() != drawnVersion_) {
        int chosen = px;
        FontAtlas* drawn = atlas;
        layoutText(*atlas, text, box, alignment, wrap, lineSpacing, layout_);
        if (bestFit && !layout_.fits(box)) {
            // The largest size that fits: fitting only gets easier as the size goes down.
            int lo = minPx, hi = px - 1;
            // With minPx 10, px 20 and 15 the largest that fits, the search tries 14, 17, 15 and
            // 16 and ends with 15. If none fits, minPx stays.
            chosen = minPx;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                FontAtlas* a = atlasFor(mid);
                if (!a) break;
                layoutText(*a, text, box, alignment, wrap, lineSpacing, layout_);
                if (layout_.fits(box)) {
                    chosen = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            if (FontAtlas* a = atlasFor(chosen)) drawn = a;
            // The last size tried need not be the chosen one, so layout_ is filled again.
            layoutText(*drawn, text, box, alignment, wrap, lineSpacing, layout_);
        }
        drawnAtlas_ = drawn;
        drawnPx_ = drawn->pixelSize();
        drawnVersion_ = drawn->version();
        key_ = key;
        key_.atlasVersion = atlas->version();  // after the glyphs the layout baked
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
