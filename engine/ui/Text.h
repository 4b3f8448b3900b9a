#pragma once
// A text label drawn from a TrueType font. fontSize is in canvas units; glyphs are baked at the
// size they take on screen (fontSize × canvas scale), so text stays sharp at any resolution.
// Labels take no touches unless raycastTarget is set. With bestFit the size shrinks, down to
// minFontSize at most, until the text fits its rectangle with no word broken: a heading that
// would wrap past its box (and into the text below it) is drawn smaller instead.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldFont = "fonts/DejaVuSans-Bold.ttf";

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines to the rectangle's width
    float lineSpacing = 1;  // multiple of the font's line height
    bool bold = false;      // use boldFont
    bool bestFit = false;   // fontSize is the largest size; shrink to fit the rectangle
    int minFontSize = 10;   // the smallest size bestFit may choose
    std::string font = kDefaultFont;
    std::string boldFont = kDefaultBoldFont;

    Text() { raycastTarget = false; }
    void setText(std::string t) { text = std::move(t); }

    // The layout of the last pass (lines as broken, glyph quads from the rectangle's lower-left).
    const TextLayout& layout() const { return layout_; }
    std::vector<std::string> lines() const;
    // The glyphs' size in pixels in the last pass (0 before any).
    int drawnPixelSize() const { return drawnPx_; }

    void emit(const GraphicPlacement& place, DrawList2D& list) override;

    static void describe(Fields<Text>& f) {
        describeGraphic(f);
        f.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("wrap", &Text::wrap)
            .field("lineSpacing", &Text::lineSpacing)
            .field("bold", &Text::bold)
            .field("bestFit", &Text::bestFit)
            .field("minFontSize", &Text::minFontSize)
            .field("font", &Text::font)
            .field("boldFont", &Text::boldFont)
            .op("setText", &Text::setText);
    }

  private:
    FontAtlas* atlasFor(int pixelSize);

    struct Key {
        std::string text;
        int pixelSize = 0;
        Vec2 box{0};
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
        int minPixelSize = 0;  // bestFit's floor; 0 without bestFit
        const FontAtlas* atlas = nullptr;
        std::uint64_t atlasVersion = 0;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    TextLayout layout_;
    FontAtlas* drawnAtlas_ = nullptr;  // the atlas of the size drawn, and its version then
    std::uint64_t drawnVersion_ = 0;
    int drawnPx_ = 0;
    std::shared_ptr<Font> regular_, boldFace_;
    std::string regularName_, boldName_;
};

}  // namespace engine
