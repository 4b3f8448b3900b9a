/*
 * Turns TrueType data into positioned, textured glyph quads. A font is loaded once per name and
 * owns one atlas per pixel size; an atlas rasterizes a glyph on first request into a CPU coverage
 * buffer and marks itself dirty. layoutText decodes a string, bakes its glyphs, breaks lines and
 * then places quads, while flushAll later uploads the changed atlases. That upload has to come
 * after layout and before drawing, or new glyphs show up blank. Growing an atlas swaps its
 * texture, so the old one is kept for a while for quads that still name it.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

// Kept private to this library so that another part may build its own copy.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {
// Indexed by the enum's value, row by row: layoutText takes value / 3 as the row and value % 3 as
// the column, so 5 is MiddleRight, row 1, column 2. Reordering breaks both.
const char* const kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr int kMaxAtlasSize = 4096;
constexpr int kPadding = 1;

// Holds a null entry for a name that failed to load, so loops over the cache must test the
// pointer.
std::unordered_map<std::string, std::shared_ptr<Font>>& fontCache() {
    static std::unordered_map<std::string, std::shared_ptr<Font>> c;
    return c;
}
}  // namespace

void FieldTraits<TextAnchor>::read(const nlohmann::json& j, TextAnchor& v, LoadContext&) {
    if (j.is_number_integer()) {
        long long n = 0;
        // The range check keeps the cast within the nine anchors, which write() relies on when it
        // indexes the name table.
        if (!jsonToWhole(j, 0, 8, n))
            LoadContext::fail("text anchor number must be 0..8, got " + j.dump());
        v = static_cast<TextAnchor>(n);
        return;
    }
    if (j.is_string()) {
        for (int i = 0; i < 9; ++i)
            if (j.get<std::string>() == kAnchorNames[i]) {
                v = static_cast<TextAnchor>(i);
                return;
            }
        LoadContext::fail("unknown text anchor \"" + j.get<std::string>() +
                          "\" (UpperLeft ... LowerRight)");
    }
    LoadContext::fail("expected a text anchor such as \"MiddleCenter\", got " +
                      detail::jsonKind(j));
}

std::string FieldTraits<TextAnchor>::write(TextAnchor v) {
    return kAnchorNames[static_cast<int>(v)];
}

struct Font::Face {
    stbtt_fontinfo info{};
};

// ---- Font ----

std::shared_ptr<Font> Font::load(const std::string& name) {
    auto& cache = fontCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;  // null: known missing
    std::shared_ptr<Font> font(new Font());
    font->name_ = name;
    auto data = Assets::readText(name);
    if (!data) {
        Log::warning("Font ", name, " not found");
        cache[name] = nullptr;
        return nullptr;
    }
    // The data must be in its final place before its address is taken: stbtt_fontinfo keeps
    // pointing into these bytes, so data_ must stay unchanged as long as the face is used.
    font->data_ = std::move(*data);
    font->face_ = std::make_unique<Face>();
    const auto* bytes = reinterpret_cast<const unsigned char*>(font->data_.data());
    // Index 0 picks the first font of a collection; a negative offset means the data is not a font
    // stb recognises.
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&font->face_->info, bytes, offset)) {
        Log::warning("Font ", name, " is not a readable TrueType font");
        cache[name] = nullptr;
        return nullptr;
    }
    cache[name] = font;
    return font;
}

std::uint64_t& FontAtlas::pass() {
    static std::uint64_t n = 0;
    return n;
}

void Font::flushAll() {
    // The pass number dates retired textures. One retired during pass 5 survives the flush that
    // starts pass 6 and is dropped by the one that starts pass 7.
    const std::uint64_t now = ++FontAtlas::pass();
    for (auto& [name, font] : fontCache())
        if (font)
            for (auto& [px, atlas] : font->atlases_) {
                atlas->flush();
                // Textures outgrown before the last pass: its frame has been drawn since.
                auto& r = atlas->retired_;
                r.erase(std::remove_if(r.begin(), r.end(),
                                       [&](const auto& t) { return t.second + 1 < now; }),
                        r.end());
            }
}

std::size_t Font::bakedBytes() {
    std::size_t n = 0;
    for (auto& [name, font] : fontCache())
        if (font)
            for (auto& [px, atlas] : font->atlases_) n += atlas->bytes();
    return n;
}

Font::~Font() = default;

FontAtlas& Font::atlas(int pixelSize) {
    // Sizes outside 1..1024 share the atlas of the nearest limit, so a size of 0 gets the 1 px
    // atlas.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto& slot = atlases_[pixelSize];
    if (!slot) slot.reset(new FontAtlas(*this, pixelSize));
    return *slot;
}

// ---- FontAtlas ----

FontAtlas::FontAtlas(const Font& font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    const stbtt_fontinfo& info = font_.face_->info;
    // Scales so that the em square, not ascent to descent, spans pixelSize: 1000 units per em at
    // 20 px gives 0.02.
    scale_ = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * scale_;
    descent_ = desc * scale_;
    lineHeight_ = (asc - desc + gap) * scale_;
    // Room for about two hundred glyphs before the first growth.
    width_ = 256;
    while (width_ < pixelSize * 16 && width_ < kMaxAtlasSize) width_ *= 2;
    // At 20 px the width doubles from 256 to 512, as 16 * 20 = 320 must fit, and the height starts
    // at 128. The width then stays fixed; only the height grows.
    height_ = std::max(64, width_ / 4);
    coverage_.assign(static_cast<size_t>(width_) * height_, 0);
    newTexture();
}

void FontAtlas::newTexture() {
    texture_ = Texture::fromPixels(
        width_, height_, std::vector<std::uint8_t>(static_cast<size_t>(width_) * height_ * 4, 0),
        "(" + font_.name() + " " + std::to_string(pixelSize_) + " px)");
    // The coverage holds it all: the pixels go once uploaded. Rows only grow at the bottom, so
    // an outgrown texture is made again from the rows it had.
    const int rows = height_;
    // The row count is copied because grow() doubles height_ while this texture keeps its size.
    texture_->setRemake([this, rows] { return pixels(rows); });
    dirty_ = true;
}

// Flips the rows, since coverage runs top-down and textures bottom-up: of 4 rows, row 0 lands in
// row 3. Colour is white throughout and only alpha carries the glyph shape.
std::vector<std::uint8_t> FontAtlas::pixels(int rows) const {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width_) * rows * 4);
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* src = coverage_.data() + static_cast<size_t>(row) * width_;
        std::uint8_t* dst = rgba.data() + static_cast<size_t>(rows - 1 - row) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    return rgba;
}

FontAtlas::~FontAtlas() = default;

std::size_t FontAtlas::bytes() const {
    // Capacity, not size, so that memory reserved by the vector is counted too.
    std::size_t n = coverage_.capacity();
    if (texture_) n += texture_->heldBytes();
    for (const auto& t : retired_) n += t.first->heldBytes();
    return n;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph. Returns false, leaving x
// and y untouched, when the glyph is too wide or the atlas cannot grow further.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    // Also ensures that a glyph fits on a fresh shelf, so the loop below cannot keep starting new
    // ones.
    if (w + 2 * kPadding > width_) return false;
    for (;;) {
        if (penX_ + w + kPadding > width_) {  // next shelf
            penX_ = kPadding;
            penY_ += rowHeight_ + kPadding;
            rowHeight_ = 0;
        }
        if (penY_ + h + kPadding <= height_) break;
        if (height_ >= kMaxAtlasSize) return false;
        grow();
    }
    x = penX_;
    y = penY_;
    penX_ += w + kPadding;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

void FontAtlas::grow() {
    // Has to run before height_ doubles, because flush() builds as many rows as height_ says and
    // the old texture has the old size.
    flush();  // quads placed earlier this frame still name the old texture
    height_ *= 2;
    coverage_.resize(static_cast<size_t>(width_) * height_, 0);  // rows top-down: old ones stay put
    retired_.push_back({std::move(texture_), pass()});
    newTexture();
    // The vertical coordinates depend on the height: a glyph at row 1 has its top at 63/64 in a
    // 64-row atlas and at 127/128 after growth. Entries are updated in place, so pointers held by
    // layoutText see the new values.
    for (auto& [cp, g] : glyphs_) updateUvs(g);
    ++version_;
}

void FontAtlas::updateUvs(Glyph& g) const {
    // Texture rows run bottom-up, the atlas rows top-down.
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    g.uvMin = Vec2(g.atlasX / w, (height_ - g.atlasY - g.atlasH) / h);
    g.uvMax = Vec2((g.atlasX + g.atlasW) / w, (height_ - g.atlasY) / h);
}

// Each codepoint is baked once and cached, even if it has no pixels or found no room; the latter
// is not retried. layoutText holds pointers to these entries while adding more, so the container
// must not move its elements.
const Glyph& FontAtlas::glyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    const stbtt_fontinfo& info = font_.face_->info;
    Glyph g;
    // A codepoint the font lacks gives index 0, the font's missing-glyph shape, which is then
    // baked like any other.
    g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, g.index, &adv, &lsb);
    g.advance = adv * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, g.index, scale_, scale_, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: it takes no atlas room and keeps only its advance.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (place(w, h, ax, ay)) {
            g.atlasX = ax;
            g.atlasY = ay;
            g.atlasW = w;
            g.atlasH = h;
            // The coverage address is computed after place(), which may have reallocated the
            // buffer by growing. The stride is the atlas width, so the glyph's rows land one below
            // the other.
            stbtt_MakeGlyphBitmap(&info, coverage_.data() + static_cast<size_t>(ay) * width_ + ax,
                                  w, h, width_, scale_, scale_, g.index);
            // stb measures y downwards from the baseline, layout upwards, so the ends swap: y0 =
            // -12 and y1 = 3 become a box from -3 to 12.
            g.boxMin = Vec2(static_cast<float>(x0), static_cast<float>(-y1));
            g.boxMax = Vec2(static_cast<float>(x1), static_cast<float>(-y0));
            updateUvs(g);
            dirty_ = true;
        } else if (!fullWarned_) {
            fullWarned_ = true;
            Log::warning("Font ", font_.name(), " at ", pixelSize_,
                         " px: glyph atlas full, some glyphs are not drawn");
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

float FontAtlas::kerning(const Glyph& a, const Glyph& b) const {
    return stbtt_GetGlyphKernAdvance(&font_.face_->info, a.index, b.index) * scale_;
}

void FontAtlas::flush() {
    if (!dirty_) return;
    dirty_ = false;
    texture_->setPixels(pixels(height_));
}

// ---- text ----

void decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A stray
        // continuation byte matches none and gets 0.
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte adds six. C3 A9 starts as 3
        // and becomes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

namespace {
void appendUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct LineRange {
    size_t begin, end;  // codepoints, end exclusive, trailing spaces left out
    float width;
};
}  // namespace

void layoutText(FontAtlas& atlas, std::string_view utf8, Vec2 box, TextAnchor alignment, bool wrap,
                float lineSpacing, TextLayout& out) {
    out.lines.clear();
    out.glyphs.clear();
    out.size = Vec2(0);
    out.splitWord = false;
    static thread_local std::vector<char32_t> cps;
    static thread_local std::vector<const Glyph*> gl;
    static thread_local std::vector<LineRange> ranges;
    decodeUtf8(utf8, cps);
    gl.resize(cps.size());
    // Newlines get no glyph. Paragraphs end before them, so the null is never dereferenced below.
    for (size_t i = 0; i < cps.size(); ++i) gl[i] = cps[i] == '\n' ? nullptr : &atlas.glyph(cps[i]);
    ranges.clear();

    const bool wrapping = wrap && box.x > 0;
    auto widthOf = [&](size_t b, size_t e) {  // trailing spaces excluded
        while (e > b && cps[e - 1] == ' ') --e;
        float w = 0;
        for (size_t i = b; i < e; ++i)
            w += gl[i]->advance + (i > b ? atlas.kerning(*gl[i - 1], *gl[i]) : 0.0f);
        return std::pair<size_t, float>(e, w);
    };
    size_t para = 0;
    // The <= gives empty text one line and "a\n" a second, empty one. So there is at least one
    // range, and n - 1 below cannot wrap around.
    while (para <= cps.size()) {
        size_t paraEnd = para;
        while (paraEnd < cps.size() && cps[paraEnd] != '\n') ++paraEnd;
        size_t start = para;
        do {
            size_t end = paraEnd;
            if (wrapping) {
                float pen = 0;
                size_t lastSpace = SIZE_MAX;
                for (size_t i = start; i < paraEnd; ++i) {
                    const float adv =
                        gl[i]->advance + (i > start ? atlas.kerning(*gl[i - 1], *gl[i]) : 0.0f);
                    if (cps[i] == ' ') {  // spaces may hang past the edge
                        lastSpace = i;
                        pen += adv;
                        continue;
                    }
                    // The right edge of the glyph's advance must fit; the first glyph always does.
                    if (pen + adv > box.x + 0.01f && i > start) {
                        // Breaking at a space with nothing before it would make an empty line, so
                        // the word is split at i instead. If "ab cd" overflows at 'd', the line
                        // ends at index 2 and the next starts at 'c'.
                        bool spaceInLine = lastSpace != SIZE_MAX;
                        if (spaceInLine) {
                            // Only a space with some text before it breaks the line.
                            size_t k = start;
                            while (k < lastSpace && cps[k] == ' ') ++k;
                            spaceInLine = k < lastSpace;
                        }
                        end = spaceInLine ? lastSpace : i;
                        out.splitWord = out.splitWord || !spaceInLine;
                        break;
                    }
                    pen += adv;
                }
            }
            auto [trimmed, w] = widthOf(start, end);
            ranges.push_back(LineRange{start, trimmed, w});
            start = end;
            if (start < paraEnd && wrapping)
                while (start < paraEnd && cps[start] == ' ')
                    ++start;  // the spaces at a break vanish
        } while (start < paraEnd);
        para = paraEnd + 1;
    }

    const float lineStep = atlas.lineHeight() * lineSpacing;
    const size_t n = ranges.size();
    // One line takes ascent minus descent, each further one a step: with 16, -4 and a step of 20,
    // three lines take 60.
    const float blockHeight =
        (atlas.ascent() - atlas.descent()) + lineStep * static_cast<float>(n - 1);
    const int a = static_cast<int>(alignment);
    const int row = a / 3, column = a % 3;
    // y runs up from the bottom of the box. In a box 100 high, a block of 60 has its top at 100,
    // 80 or 60 for upper, middle and lower. A middle block taller than the box sticks out equally
    // at both ends.
    float top = row == 0 ? box.y : row == 1 ? (box.y + blockHeight) * 0.5f : blockHeight;
    // Whole-pixel baselines keep glyph bitmaps aligned with the pixel grid.
    float baseline = std::round(top - atlas.ascent());
    out.size.y = blockHeight;
    for (const auto& r : ranges) out.size.x = std::max(out.size.x, r.width);
    for (const auto& r : ranges) {
        TextLine line;
        line.width = r.width;
        for (size_t i = r.begin; i < r.end; ++i) appendUtf8(line.text, cps[i]);
        // In a box 100 wide, a line of 30 starts at 0, 35 or 70; a line wider than the box starts
        // at a negative x unless left-aligned.
        float pen = std::round(column == 0   ? 0.0f
                               : column == 1 ? (box.x - r.width) * 0.5f
                                             : box.x - r.width);
        for (size_t i = r.begin; i < r.end; ++i) {
            const Glyph& g = *gl[i];
            if (i > r.begin) pen += atlas.kerning(*gl[i - 1], g);
            if (g.visible()) {
                // Only the drawn position is rounded. The pen keeps its fraction so errors do not
                // add up: advances of 7.4 draw at 0, 7, 15 and 22.
                const float x = std::round(pen);
                out.glyphs.push_back(PlacedGlyph{Vec2(x, baseline) + g.boxMin,
                                                 Vec2(x, baseline) + g.boxMax, g.uvMin, g.uvMax});
            }
            // Invisible glyphs move the pen too, which is what leaves room for spaces.
            pen += g.advance;
        }
        out.lines.push_back(std::move(line));
        baseline -= std::round(lineStep);
    }
    // Every glyph was baked before any was placed, so the atlas no longer grows here.
    out.texture = atlas.texture();
}

}  // namespace engine
