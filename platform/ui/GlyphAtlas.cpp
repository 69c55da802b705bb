/*
 * Renders glyphs with FreeType when they are first asked for, packs them into one square of
 * single-byte pixels, and turns text into screen and atlas rectangles. Glyph is the centre:
 * Measure, Layout and Place look up each code point there, which may rasterise it. Glyphs fill
 * shelves from left to right; when no room is left the whole atlas starts again, and earlier
 * GlyphInfo pointers and atlas rectangles no longer hold. The face has one current pixel size, so
 * SetSize comes before loading a glyph or reading metrics.
 */
#include "platform/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

struct GlyphAtlas::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int currentSize = 0;
    // The face belongs to the library, so it goes first. The null checks let a half-finished Load
    // clean up through this same destructor.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because destroying _impl needs the complete Impl type.
GlyphAtlas::~GlyphAtlas() = default;

std::unique_ptr<GlyphAtlas> GlyphAtlas::Load(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        Log::Error("Glyph atlas: FreeType could not start");
        return nullptr;
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        Log::Errorf("Font '{0}' could not be read", path);
        return nullptr;
    }
    std::unique_ptr<GlyphAtlas> f(new GlyphAtlas());
    f->_impl = std::move(impl);
    f->ResetAtlas();
    return f;
}

GlyphAtlas* GlyphAtlas::Default() {
    // Loaded once, on first use. A failed load is remembered too, so later calls return null
    // without trying again.
    static std::unique_ptr<GlyphAtlas> font = Load(DefaultPath);
    return font.get();
}

void GlyphAtlas::ResetAtlas() {
    // Clearing pixels, glyph table and shelf position together keeps them in step; a surviving
    // table entry would point at blank or reused pixels. The shelf starts at 1 to leave an empty
    // border.
    _atlas.assign(static_cast<size_t>(AtlasSize) * AtlasSize, 0);
    _glyphs.clear();
    _shelfX = 1;
    _shelfY = 1;
    _shelfHeight = 0;
    ++_atlasVersion;
}

bool GlyphAtlas::SetSize(int pixelSize) {
    if (_impl->currentSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(_impl->face, 0, pixelSize) != 0) return false;
    _impl->currentSize = pixelSize;
    return true;
}

static int ClampSize(int s) { return std::clamp(s, 4, 256); }

const GlyphInfo* GlyphAtlas::Glyph(uint32_t codepoint, int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    // The clamped size is at most 256 and fits in the low 16 bits, so code point and size cannot
    // collide: 65 at size 32 gives 65 * 65536 + 32 = 4259872.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    if (!SetSize(pixelSize)) return nullptr;
    FT_Face face = _impl->face;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 && codepoint != '?') {
        // Missing glyphs show as the replacement mark rather than vanishing.
        const GlyphInfo* q = Glyph('?', pixelSize);
        // The copy shares the atlas rectangle of the question mark, so no second bitmap is stored
        // and the next lookup is a plain hit.
        if (q) _glyphs[key] = *q;
        return q ? &_glyphs[key] : nullptr;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w + 2 > AtlasSize || h + 2 > AtlasSize) return nullptr;
    // One pixel stays free after each glyph, which keeps neighbours from bleeding into each other
    // when sampled. A shelf at y 1 whose tallest glyph is 20 is followed by one at y 22.
    if (_shelfX + w + 1 > AtlasSize) {
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    if (_shelfY + h + 1 > AtlasSize) {
        Log::Warning("Glyph atlas full, starting it again");
        ResetAtlas();
        SetSize(pixelSize);
        FT_Load_Glyph(face, index, FT_LOAD_RENDER);
    }
    GlyphInfo g;
    g.atlasX = _shelfX;
    g.atlasY = _shelfY;
    g.width = w;
    g.height = h;
    g.bearingX = face->glyph->bitmap_left;
    // Turns the top edge into the bottom edge relative to the baseline, y up: a top of 10 and a
    // height of 14 give -4, a descender reaching 4 pixels below.
    g.bearingY = face->glyph->bitmap_top - h;
    // FreeType gives advances in 1/64 pixel, so 640 means 10 pixels.
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    // FreeType rows run top-down; the atlas is bottom row first.
    for (int row = 0; row < h; ++row) {
        // Rows are stepped by pitch, since a row in the buffer may be longer than the visible
        // width.
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        uint8_t* dst = &_atlas[static_cast<size_t>(g.atlasY + h - 1 - row) * AtlasSize + g.atlasX];
        std::copy(src, src + w, dst);
    }
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    ++_atlasVersion;
    return &(_glyphs[key] = g);
}

float GlyphAtlas::LineHeight(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    // Without a usable size, the pixel size stands in, so text still gets a plausible line
    // spacing.
    if (!SetSize(pixelSize)) return static_cast<float>(pixelSize);
    return static_cast<float>(_impl->face->size->metrics.height) / 64.0f;
}

float GlyphAtlas::Ascender(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    if (!SetSize(pixelSize)) return static_cast<float>(pixelSize) * 0.8f;
    return static_cast<float>(_impl->face->size->metrics.ascender) / 64.0f;
}

std::vector<uint32_t> GlyphAtlas::DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the sequence length; 0 marks a stray continuation byte or an invalid
        // lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);  // a broken byte reads as one replacement character
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3,
        // and (3 << 6) | 0x29 is 0xE9.
        uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping a single byte lets decoding resume at the next valid character: C3 41
            // yields a replacement character and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {
std::vector<std::vector<uint32_t>> SplitLines(const std::vector<uint32_t>& cps) {
    // Starting with one line means empty text still measures one line high, and a trailing newline
    // adds an empty line.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t c : cps) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back().push_back(c);
    }
    return lines;
}
}  // namespace

Vector2 GlyphAtlas::Measure(const std::string& utf8, int pixelSize) {
    auto lines = SplitLines(DecodeUtf8(utf8));
    float widest = 0;
    for (auto& line : lines) {
        float w = 0;
        for (uint32_t c : line)
            if (const GlyphInfo* g = Glyph(c, pixelSize)) w += g->advance;
        widest = std::max(widest, w);
    }
    return {widest, LineHeight(pixelSize) * static_cast<float>(lines.size())};
}

std::vector<GlyphQuad> GlyphAtlas::Layout(const std::string& utf8, int pixelSize, Rect rect, TextAnchor anchor) {
    std::vector<GlyphQuad> out;
    auto lines = SplitLines(DecodeUtf8(utf8));
    const float lineHeight = LineHeight(pixelSize);
    const float total = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(anchor);
    // Relies on anchors being numbered row by row from the top left: 5 gives column 2 and row 1,
    // so right-aligned and vertically centred.
    const int col = a % 3, row = a / 3;
    // Top of the text block, y up.
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + total * 0.5f : rect.yMin() + total;
    const float ascender = Ascender(pixelSize);
    // Glyph lookups may restart the atlas; lay each line out after its glyphs are in.
    for (size_t li = 0; li < lines.size(); ++li) {
        float width = 0;
        for (uint32_t c : lines[li])
            if (const GlyphInfo* g = Glyph(c, pixelSize)) width += g->advance;
        float penX = col == 0 ? rect.xMin() : col == 1 ? rect.center().x - width * 0.5f : rect.xMax() - width;
        float baseline = top - ascender - lineHeight * static_cast<float>(li);
        for (uint32_t c : lines[li]) {
            const GlyphInfo* g = Glyph(c, pixelSize);
            if (!g) continue;
            if (g->width > 0 && g->height > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded; penX keeps its fraction so errors do not add
                // up. Advances of 7.4 put glyph origins at 0, 7 and 15.
                q.screen = {std::round(penX) + g->bearingX, std::round(baseline) + g->bearingY,
                            static_cast<float>(g->width), static_cast<float>(g->height)};
                const float inv = 1.0f / AtlasSize;
                q.atlasUv = {g->atlasX * inv, g->atlasY * inv, g->width * inv, g->height * inv};
                out.push_back(q);
            }
            // Blank glyphs such as spaces make no quad but still move the pen.
            penX += g->advance;
        }
    }
    return out;
}

std::vector<GlyphQuad> GlyphAtlas::Place(const std::vector<std::pair<uint32_t, Vector2>>& pens, int pixelSize) {
    // Rasterise first: a lookup may restart the atlas, which would move glyphs placed earlier.
    for (const auto& [c, pen] : pens) Glyph(c, pixelSize);
    std::vector<GlyphQuad> out;
    out.reserve(pens.size());
    const float inv = 1.0f / AtlasSize;
    for (const auto& [c, pen] : pens) {
        const GlyphInfo* g = Glyph(c, pixelSize);
        // Skipped glyphs leave no gap in the result, so a quad's index need not match its pen's
        // index.
        if (!g || g->width <= 0 || g->height <= 0) continue;
        GlyphQuad q;
        q.screen = {std::round(pen.x) + g->bearingX, std::round(pen.y) + g->bearingY, static_cast<float>(g->width),
                    static_cast<float>(g->height)};
        q.atlasUv = {g->atlasX * inv, g->atlasY * inv, g->width * inv, g->height * inv};
        out.push_back(q);
    }
    return out;
}
