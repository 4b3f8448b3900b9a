#pragma once
// TrueType fonts for the UI: one glyph atlas per font and pixel size, baked on demand into a
// texture, and the layout of a text block (line breaking, alignment) into glyph quads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Scene files name anchors ("MiddleCenter") or give their number (0..8, upper left first).
template <>
struct FieldTraits<TextAnchor> {
    static const char* name() { return "text anchor"; }
    static void read(const nlohmann::json& j, TextAnchor& v, LoadContext&);
    static std::string write(TextAnchor v);
};

struct Glyph {
    Vec2 boxMin{0}, boxMax{0};  // pixels from the pen on the baseline, y up
    Vec2 uvMin{0}, uvMax{0};
    float advance = 0;
    int index = 0;                                       // glyph index in the font
    int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;  // place in the atlas, rows top-down
    bool visible() const { return atlasW > 0 && atlasH > 0; }
};

class Font;

class FontAtlas {
  public:
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline: negative
    float lineHeight() const { return lineHeight_; }
    const Glyph& glyph(char32_t codepoint);
    float kerning(const Glyph& left, const Glyph& right) const;
    // The texture that holds the glyphs; a new one when the atlas had to grow.
    const Texture* texture() const { return texture_.get(); }
    // Changes whenever glyph texture coordinates move (the atlas grew).
    std::uint64_t version() const { return version_; }
    // Copies glyphs baked since the last call into the texture.
    void flush();
    std::size_t bytes() const;

  private:
    friend class Font;
    FontAtlas(const Font& font, int pixelSize);
    bool place(int w, int h, int& x, int& y);
    void grow();
    void newTexture();
    void updateUvs(Glyph& g) const;
    // The first `rows` rows of the coverage as RGBA, rows bottom-up.
    std::vector<std::uint8_t> pixels(int rows) const;
    static std::uint64_t& pass();  // UI passes seen by flushAll

    const Font& font_;
    int pixelSize_;
    float scale_ = 0, ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    int width_ = 0, height_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::vector<std::uint8_t> coverage_;  // width × height, rows top-down
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> texture_;
    // Outgrown textures still named by this frame's quads, with the pass they left in.
    std::vector<std::pair<std::shared_ptr<Texture>, std::uint64_t>> retired_;
    std::uint64_t version_ = 1;
    bool dirty_ = false;
    bool fullWarned_ = false;
};

class Font {
  public:
    // Cached by asset name ("fonts/DejaVuSans.ttf"); null, with one warning, when the file is
    // missing or not a font.
    static std::shared_ptr<Font> load(const std::string& assetName);
    // Flushes every atlas of every loaded font (the UI does it once per pass).
    static void flushAll();
    // Bytes held on the CPU by the glyph atlases of every loaded font (coverage and pixels).
    static std::size_t bakedBytes();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    const std::string& name() const { return name_; }
    // Sizes below 1 pixel are drawn at 1.
    FontAtlas& atlas(int pixelSize);

  private:
    friend class FontAtlas;
    struct Face;
    Font() = default;
    std::string name_;
    std::string data_;
    std::unique_ptr<Face> face_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

struct TextLine {
    std::string text;
    float width = 0;  // pixels, trailing spaces left out
};

struct PlacedGlyph {
    Vec2 min{0}, max{0};  // pixels from the lower-left corner of the box
    Vec2 uvMin{0}, uvMax{0};
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<PlacedGlyph> glyphs;
    const Texture* texture = nullptr;
    Vec2 size{0};            // pixels: the widest line, and the lines' height from ascent to descent
    bool splitWord = false;  // a word too long for a line was broken inside
    // Within a box of the given size, every word whole.
    bool fits(Vec2 box) const {
        return !splitWord && size.x <= box.x + 0.01f && size.y <= box.y + 0.01f;
    }
};

// Lays out UTF-8 text in a box of the given size (pixels). With wrap, lines break at spaces
// (or inside a word too long for a line) so that none is wider than the box; "\n" always breaks.
// Text taller than the box overflows it, anchored as asked.
void layoutText(FontAtlas& atlas, std::string_view utf8, Vec2 box, TextAnchor alignment, bool wrap,
                float lineSpacing, TextLayout& out);

// Decodes UTF-8; malformed bytes read as U+FFFD.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
