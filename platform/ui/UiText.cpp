// Text measured on the CPU with FreeType: UTF-8, whitespace kept, wrapping between words and between CJK
// characters, alignment and preferred sizes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/ui/Ui.h"

// Text is decoded to code points, broken into lines by summing glyph advances, and then either
// reduced to a line count and widest width or laid out as glyph positions. Measuring and
// positioning share one line breaker and one default font, so they agree on where lines end. The
// font keeps advances and line metrics in this cache, which each load replaces, while a load
// counter tells texts that their kept measurements are out of date. The FreeType face holds one
// pixel size at a time, so it must be sized before metrics are read. Without a face, metrics are
// plain fractions of the size.
struct Font::Cache {
    std::unordered_map<uint64_t, float> advances;
    std::unordered_map<int, std::pair<float, float>> lines;  // size -> (line height, ascender)
};

namespace {
std::string& DefaultFontPath() {
    static std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    return path;
}
}  // namespace

// Built on first use and never deleted, so texts can still measure during exit. A failed load
// still gives a usable font with fallback metrics.
Font& Font::Default() {
    static Font* font = [] {
        auto* f = new Font();
        f->Load(DefaultFontPath());
        return f;
    }();
    return *font;
}

const std::string& Font::DefaultPath() { return DefaultFontPath(); }

bool Font::SetDefaultPath(const std::string& path) {
    // Stored before Default() runs, so a first call here already builds the font from the new
    // path. The path stays set even when the load fails.
    DefaultFontPath() = path;
    Font& f = Default();
    f.Load(path);
    return f.loaded();
}

void Font::Load(const std::string& path) {
    // The old face, size and cache go before anything can fail: a failed load leaves fallback
    // metrics, not a mix with the previous font's.
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
    _face = nullptr;
    _size = 0;
    _cache = std::make_unique<Cache>();
    // Counted for failed loads too, since the metrics change then as well and Text::Measured
    // compares this number.
    ++_loads;
    if (!_library) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("FreeType could not start; text uses fallback metrics");
            return;
        }
        _library = lib;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(_library), path.c_str(), 0, &face) != 0) {
        Log::Error(fmt::format("Font '{0}' could not be loaded; text uses fallback metrics", path));
        return;
    }
    _face = face;
}

Font::~Font() {
    // The face goes first: closing the library also frees the faces still open in it, and the face
    // would then be released twice.
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

void Font::SizeTo(int pixelSize) {
    if (!_face || _size == pixelSize) return;
    // FreeType reads a width of 0 as equal to the height.
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(_face), 0, FT_UInt(std::max(1, pixelSize)));
    _size = pixelSize;
}

float Font::Advance(char32_t cp, int pixelSize) {
    if (pixelSize <= 0) return 0;
    // Size in the high half, code point in the low: size 16 with 'A' (65) gives 16 * 2^32 + 65, so
    // no two pairs share a key.
    uint64_t key = (uint64_t(pixelSize) << 32) | uint64_t(cp);
    auto it = _cache->advances.find(key);
    if (it != _cache->advances.end()) return it->second;
    float adv;
    if (!_face) {
        // At size 20 an ASCII character takes 10 pixels and any other 20.
        adv = (cp < 0x80 ? 0.5f : 1.0f) * float(pixelSize);
    } else {
        SizeTo(pixelSize);
        auto face = static_cast<FT_Face>(_face);
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
        // FreeType gives advances in 1/64 pixel, so 640 means 10 pixels. A glyph that fails to
        // load counts as half the size.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
            adv = float(face->glyph->advance.x) / 64.0f;
        else
            adv = 0.5f * float(pixelSize);
    }
    _cache->advances.emplace(key, adv);
    return adv;
}

float Font::LineHeight(int pixelSize) {
    auto it = _cache->lines.find(pixelSize);
    if (it == _cache->lines.end()) {
        std::pair<float, float> v{1.2f * float(pixelSize), 0.95f * float(pixelSize)};
        if (_face) {
            SizeTo(pixelSize);
            auto face = static_cast<FT_Face>(_face);
            v = {float(face->size->metrics.height) / 64.0f, float(face->size->metrics.ascender) / 64.0f};
        }
        it = _cache->lines.emplace(pixelSize, v).first;
    }
    return it->second.first;
}

float Font::Ascender(int pixelSize) {
    // Called to fill the entry; otherwise the lookup below would insert a pair of zeros.
    LineHeight(pixelSize);
    return _cache->lines[pixelSize].second;
}

bool Font::HasGlyph(char32_t cp) { return _face && FT_Get_Char_Index(static_cast<FT_Face>(_face), FT_ULong(cp)) != 0; }

bool Font::RasterizeGlyph(char32_t cp, int pixelSize, std::vector<uint8_t>& pixels, int& width, int& height,
                          int& bearingX, int& bearingY) {
    if (!_face) return false;
    SizeTo(pixelSize);
    auto face = static_cast<FT_Face>(_face);
    if (FT_Load_Char(face, FT_ULong(cp), FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    width = int(bm.width);
    height = int(bm.rows);
    bearingX = face->glyph->bitmap_left;
    bearingY = face->glyph->bitmap_top;
    // A blank glyph such as a space returns false with the sizes and bearings already written but
    // the pixels untouched.
    if (width == 0 || height == 0) return false;
    pixels.resize(size_t(width) * size_t(height));
    // Rows are copied one by one because the bitmap's pitch can exceed its width; the output is
    // packed without padding.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = bm.buffer[y * bm.pitch + x];
    return true;
}

// ---------------------------------------------------------------- UTF-8

namespace {
void Utf8DecodeInto(const std::string& s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The count of continuation bytes, or -1 for a byte that cannot lead. E4 B8 AD has n = 2
        // and starts from 4, then becomes 0x138 and 0x4E2D.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = n >= 0 && i + size_t(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);  // a bad byte reads as the replacement character
            // Only one byte is skipped, so a valid character right after a bad byte is still read.
            // A text ending in the cut sequence E4 B8 gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
}
}  // namespace

std::u32string Utf8Decode(const std::string& s) {
    std::u32string out;
    Utf8DecodeInto(s, out);
    return out;
}

std::string Utf8Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ---------------------------------------------------------------- Text

Text::Text() { raycastTarget = true; }

bool Text::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {
// Breaks decoded text into lines, handing each finished one to `done` in order.
template <class Done>
void BreakLines(const std::u32string& s, Font& font, int fontSize, bool wrap, float width, Done&& done) {
    TextLine line;
    size_t lastBreak = 0;  // index after which the line may end (0 = none)
    float widthAtBreak = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c == U'\n') {
            // The newline belongs to the line it ends but adds no width.
            line.end = i + 1;
            done(line);
            line = {i + 1, i + 1, 0};
            lastBreak = 0;
            continue;
        }
        float adv = font.Advance(c, fontSize);
        const bool isSpace = c == U' ' || c == U'\t' || c == 0x3000;
        // Spaces may hang past the edge; they never start a new line on their own.
        if (wrap && !isSpace && line.end > line.begin && line.width + adv > width + 0.01f) {
            // With 10-pixel characters and width 45, "ab cd" overflows at 'd': the line ends after
            // the space as {0, 3, 30}, and 'c' moves on as {3, 4, 10} before 'd' is added.
            if (lastBreak > line.begin) {
                TextLine finished{line.begin, lastBreak, widthAtBreak};
                float rest = line.width - widthAtBreak;
                done(finished);
                line = {lastBreak, i, rest};
            } else {
                // No break point in this line, so a long word is split before this character. A
                // line takes at least one character, however narrow the width.
                done(line);
                line = {i, i, 0};
            }
            lastBreak = 0;
        }
        line.width += adv;
        line.end = i + 1;
        // Break opportunities: after a space, and on either side of a CJK character.
        bool nextCjk = i + 1 < s.size() && Text::IsCjk(s[i + 1]);
        if (isSpace || Text::IsCjk(c) || nextCjk) {
            lastBreak = i + 1;
            widthAtBreak = line.width;
        }
    }
    // The last line is handed over even when empty: empty text has one line and "a\n" has two.
    done(line);
}
}  // namespace

std::vector<TextLine> Text::Lines(float width) const {
    std::vector<TextLine> lines;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    BreakLines(Utf8Decode(text), Font::Default(), fontSize, wrap, width, [&](const TextLine& l) { lines.push_back(l); });
    return lines;
}

// A layout asks a text for its sizes several times a rebuild, and rebuilds while anything in its tree moves:
// each answer is kept with what it was measured from (text, size, wrapping, width and the font loaded) and
// measured again, without building any list, only when one of those differs.
Text::Measure& Text::Measured(float width) const {
    Font& font = Font::Default();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    // Width has no effect without wrapping, so one kept answer serves every width.
    if (!wrap) width = 0;
    // Two slots, so a layout asking for preferred width and height in turn does not push out its
    // own answers.
    Measure& m = wrap ? _wrapped : _unwrapped;
    if (m.valid && m.fontSize == fontSize && m.width == width && m.fontLoads == font.loads() && m.text == text) return m;
    thread_local std::u32string decoded;  // kept to spare the allocation
    Utf8DecodeInto(text, decoded);
    int count = 0;
    float widest = 0;
    BreakLines(decoded, font, fontSize, wrap, width, [&](const TextLine& l) {
        ++count;
        widest = std::max(widest, l.width);
    });
    m.text = text;
    m.fontSize = fontSize;
    m.width = width;
    m.fontLoads = font.loads();
    m.lineCount = count;
    m.widest = widest;
    m.valid = true;
    return m;
}

float Text::preferredWidth() const { return Measured(0).widest; }

float Text::preferredHeight() const {
    // Without a rect the width stays 0, which turns wrapping off.
    float width = 0;
    if (auto* rt = rectTransform()) width = rt->rect().width;
    return float(Measured(width).lineCount) * Font::Default().LineHeight(fontSize) * lineSpacing;
}

std::vector<PositionedGlyph> Text::Glyphs() const {
    std::vector<PositionedGlyph> out;
    RectTransform* rt = rectTransform();
    if (!rt) return out;
    Rect r = rt->rect();
    Font& font = Font::Default();
    std::u32string s = Utf8Decode(text);
    auto lines = Lines(r.width);
    const float lh = font.LineHeight(fontSize) * lineSpacing;
    const float total = lh * float(lines.size());
    const int a = int(alignment);
    // Three columns to a row: 5 gives column 2 and row 1, the right edge at middle height.
    const int col = a % 3, row = a / 3;
    // Y grows upwards. Three lines of 20 centred on 0 start at 30, and each baseline lies one
    // ascender below its line's top.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total * 0.5f : r.yMin() + total;
    float y = top - font.Ascender(fontSize);
    for (const TextLine& l : lines) {
        // Truncation tests the baseline, not the glyph's lower edge, and keeps the first line even
        // in a rect too short for it.
        if (verticalOverflow == VerticalWrapMode::Truncate && y < r.yMin() - 0.01f && &l != &lines.front()) break;
        float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - l.width * 0.5f : r.xMax() - l.width;
        for (size_t i = l.begin; i < l.end && i < s.size(); ++i) {
            if (s[i] == U'\n') continue;
            float adv = font.Advance(s[i], fontSize);
            out.push_back({s[i], {x, y}, adv});
            x += adv;
        }
        y -= lh;
    }
    return out;
}
