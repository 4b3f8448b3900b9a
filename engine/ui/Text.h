#pragma once
// A text label drawn from a TrueType font. fontSize is in canvas units; glyphs are baked at the
// size they take on screen (fontSize × canvas scale), so text stays sharp at any resolution.
// Labels take no touches unless raycastTarget is set.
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
    std::string font = kDefaultFont;
    std::string boldFont = kDefaultBoldFont;

    Text() { raycastTarget = false; }
    void setText(std::string t) { text = std::move(t); }

    // The layout of the last pass (lines as broken, glyph quads from the rectangle's lower-left).
    const TextLayout& layout() const { return layout_; }
    std::vector<std::string> lines() const;

    void emit(const GraphicPlacement& place, DrawList2D& list) override;

    static void describe(Fields<Text>& f) {
        describeGraphic(f);
        f.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("wrap", &Text::wrap)
            .field("lineSpacing", &Text::lineSpacing)
            .field("bold", &Text::bold)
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
        const FontAtlas* atlas = nullptr;
        std::uint64_t atlasVersion = 0;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    TextLayout layout_;
    std::shared_ptr<Font> regular_, boldFace_;
    std::string regularName_, boldName_;
};

}  // namespace engine
