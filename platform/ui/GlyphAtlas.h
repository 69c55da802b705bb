#pragma once
// Glyphs from a FreeType font, packed into one CPU-side 8-bit coverage atlas that the window backend uploads.
// Works headless too, so text can be measured and laid out without a GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Ui.h"  // TextAnchor

struct GlyphInfo {
    // Where the glyph sits in the atlas, in pixels (origin bottom-left of the atlas).
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    // Offset of the bitmap's bottom-left corner from the pen position on the baseline, y up.
    int bearingX = 0, bearingY = 0;
    float advance = 0;
};

// One placed glyph of a laid-out text: a screen rect and its atlas rect.
struct GlyphQuad {
    Rect screen;
    Rect atlasUv;  // in [0, 1] of the atlas, v up
};

class GlyphAtlas {
public:
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int AtlasSize = 1024;

    ~GlyphAtlas();
    // The CJK-capable system font, loaded once; null (with one log line) when it cannot be read.
    static GlyphAtlas* Default();
    static std::unique_ptr<GlyphAtlas> Load(const std::string& path);

    // Rasterises on first use. Sizes are whole pixels from 4 to 256. Null when the font lacks the glyph
    // and has no replacement.
    const GlyphInfo* Glyph(uint32_t codepoint, int pixelSize);
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);
    // Width of the widest line and the height of all lines.
    Vector2 Measure(const std::string& utf8, int pixelSize);
    // Glyph quads for the text placed in a rect (screen pixels, bottom-left origin), lines split at '\n'.
    std::vector<GlyphQuad> Layout(const std::string& utf8, int pixelSize, Rect rect, TextAnchor anchor);
    // Glyph quads for glyphs whose pen positions someone else laid out (the UI's text layout).
    std::vector<GlyphQuad> Place(const std::vector<std::pair<uint32_t, Vector2>>& pens, int pixelSize);

    // The atlas: AtlasSize x AtlasSize coverage bytes, bottom row first. Version bumps on every change.
    const std::vector<uint8_t>& atlas() const { return _atlas; }
    uint64_t atlasVersion() const { return _atlasVersion; }

    static std::vector<uint32_t> DecodeUtf8(const std::string& utf8);

private:
    GlyphAtlas() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::unordered_map<uint64_t, GlyphInfo> _glyphs;
    std::vector<uint8_t> _atlas;
    uint64_t _atlasVersion = 1;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool SetSize(int pixelSize);
    void ResetAtlas();
};
