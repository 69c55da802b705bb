#pragma once
// Turns the UI's draw items (images simple, sliced and filled, raw images, text, masks, group alpha) into
// the window's UI pass, in the UI's draw order. Install() makes every canvas, then the ad overlay, draw
// over the 3D view of the window.
#include <memory>
#include <vector>

#include "platform/ui/Ui.h"
#include "platform/window/UiDrawList.h"

class UiDrawAdapter {
public:
    // Sets the window's UI callback: all canvases, then the full-screen ad card above them.
    static void Install();
    // Commands for these items, appended in order.
    static void Append(const std::vector<UiDrawItem>& items, UiDrawList& out);
    // Every enabled canvas as UiSystem::CollectDrawList gives it.
    static void AppendCanvases(UiDrawList& out);

    // A filled image's visible part as a triangle list, in the unit square of its rect (x right, y up;
    // uvs are the same unit coordinates).
    static void FillTriangles(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out);
    // A sliced image's nine parts: pairs of (unit rect in the image's rect, unit rect in the texture).
    // Borders are left, bottom, right, top in pixels; size is the rect's size in the same pixels.
    static std::vector<std::pair<Rect, Rect>> SlicedParts(Vector4 border, Vector2 size, Vector2 textureSize,
                                                          bool fillCenter);

    // The texture a sprite names (loaded once from content/), null for a plain quad or a file that fails.
    static std::shared_ptr<Texture> SpriteTexture(const Sprite* sprite);
    // Drops the cached textures.
    static void Reset();
};
