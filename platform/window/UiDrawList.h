#pragma once
// What the UI pass draws each frame: coloured or textured quads, triangle lists (filled and turned
// images), text runs and placed glyph runs, in screen pixels (origin bottom-left, y up), in order, each
// clipped to an optional scissor rect. The UI toolkit fills it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GlyphAtlas.h"
#include "platform/core/Math.h"

class Texture;

// One glyph of a run laid out by the UI: its pen position on the baseline, screen pixels.
struct UiGlyph {
    uint32_t codepoint = 0;
    Vector2 pen;
};

struct UiDrawCommand {
    enum class Kind { Quad, Text, Triangles, Glyphs };
    Kind kind = Kind::Quad;
    Rect rect;                      // the quad, or the box the text is placed in
    Color color = Color::white();   // multiplied with the texture (alpha included)
    std::shared_ptr<Texture> texture;  // null: flat colour
    Rect uv{0, 0, 1, 1};            // part of the texture, v up
    bool clipped = false;
    Rect clip;                      // scissor in screen pixels when clipped
    // Text only.
    std::string text;
    int fontSize = 14;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // Triangles only: a triangle list with one uv per vertex (uv in the texture, v up).
    std::vector<Vector2> vertices;
    std::vector<Vector2> uvs;
    // Glyphs only (fontSize is the pixel size).
    std::vector<UiGlyph> glyphs;
};

class UiDrawList {
public:
    std::vector<UiDrawCommand> commands;

    UiDrawCommand& AddQuad(Rect rect, Color color, std::shared_ptr<Texture> texture = nullptr, Rect uv = {0, 0, 1, 1}) {
        UiDrawCommand& c = commands.emplace_back();
        c.rect = rect;
        c.color = color;
        c.texture = std::move(texture);
        c.uv = uv;
        return c;
    }
    UiDrawCommand& AddText(const std::string& text, Rect rect, int fontSize, Color color,
                           TextAnchor anchor = TextAnchor::MiddleCenter) {
        UiDrawCommand& c = commands.emplace_back();
        c.kind = UiDrawCommand::Kind::Text;
        c.text = text;
        c.rect = rect;
        c.fontSize = fontSize;
        c.color = color;
        c.anchor = anchor;
        return c;
    }
    UiDrawCommand& AddTriangles(std::vector<Vector2> vertices, std::vector<Vector2> uvs, Color color,
                                std::shared_ptr<Texture> texture = nullptr) {
        UiDrawCommand& c = commands.emplace_back();
        c.kind = UiDrawCommand::Kind::Triangles;
        c.vertices = std::move(vertices);
        c.uvs = std::move(uvs);
        c.color = color;
        c.texture = std::move(texture);
        return c;
    }
    UiDrawCommand& AddGlyphs(std::vector<UiGlyph> glyphs, int pixelSize, Color color) {
        UiDrawCommand& c = commands.emplace_back();
        c.kind = UiDrawCommand::Kind::Glyphs;
        c.glyphs = std::move(glyphs);
        c.fontSize = pixelSize;
        c.color = color;
        return c;
    }
    void Clear() { commands.clear(); }
};
