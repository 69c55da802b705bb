/*
 * Turns the UI system's draw items into screen-space commands for the window's draw list. Each
 * item's corners are projected first, then its kind picks the image, raw image or text path;
 * shapes are built in a unit square and mapped through those corners, so rotated and world-space
 * items share the same geometry code. Sprite textures and raw-image handles sit in one
 * process-wide cache that Reset empties. Install hooks the whole pass into the window's UI draw
 * callback.
 */
#include "platform/window/UiDrawAdapter.h"

#include "platform/core/Os.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/Rendering.h"
#include "platform/window/Window.h"
#include "platform/window/WindowAdOverlay.h"

namespace {

struct Caches {
    std::map<std::string, std::shared_ptr<Texture>> sprites;  // null: the file could not be read
    // Raw images hold plain pointers; the backend keys its uploads on a shared pointer that lives as long as
    // the texture does, so each one gets a non-owning handle kept until the texture goes away.
    struct Raw {
        Ref<Texture> life;
        std::shared_ptr<Texture> handle;
    };
    std::unordered_map<const Texture*, Raw> raw;
};
Caches& C() {
    static Caches c;
    return c;
}

std::shared_ptr<Texture> RawHandle(Texture* t) {
    if (!t) return nullptr;
    auto& raw = C().raw;
    auto it = raw.find(t);
    // An address can be reused after a texture dies, so a matching key is not enough; the entry
    // counts only while its life reference still yields this pointer.
    if (it != raw.end() && it->second.life.Get() == t) return it->second.handle;
    // The empty deleter keeps the shared pointer from freeing a texture it does not own.
    Caches::Raw r{Ref<Texture>(t), std::shared_ptr<Texture>(t, [](Texture*) {})};
    raw[t] = r;
    return r.handle;
}

void DropDeadRawTextures() {
    std::erase_if(C().raw, [](const auto& kv) { return kv.second.life.Get() == nullptr; });
}

// Where a point of the item's unit square lands on the screen.
struct ScreenQuad {
    Vector2 c[4];  // bottom-left, top-left, top-right, bottom-right
    // Bilinear blend of the corners: (0, 0) gives bottom-left, (1, 1) top-right, and (0.5, 0.5)
    // the average of all four.
    Vector2 Map(Vector2 unit) const {
        Vector2 bottom = Vector2::LerpUnclamped(c[0], c[3], unit.x);
        Vector2 top = Vector2::LerpUnclamped(c[1], c[2], unit.x);
        return Vector2::LerpUnclamped(bottom, top, unit.y);
    }
    // Allows a hundredth of a pixel of slack. Mirrored quads fail the last two tests and take the
    // triangle path, which keeps their flip; a min-max rect could not.
    bool AxisAligned() const {
        return std::abs(c[0].x - c[1].x) < 0.01f && std::abs(c[2].x - c[3].x) < 0.01f &&
               std::abs(c[0].y - c[3].y) < 0.01f && std::abs(c[1].y - c[2].y) < 0.01f && c[3].x >= c[0].x &&
               c[1].y >= c[0].y;
    }
};

// The item's corners on the screen; false when a world-space canvas sits behind the camera.
bool ScreenCorners(const UiDrawItem& item, ScreenQuad& q) {
    if (!item.worldSpace) {
        for (int i = 0; i < 4; ++i) q.c[i] = {item.corners[i].x, item.corners[i].y};
        return true;
    }
    Canvas* canvas = item.graphic ? item.graphic->canvas() : nullptr;
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    for (int i = 0; i < 4; ++i) {
        // A projection supplied by the root canvas takes precedence over the main camera.
        if (root && root->worldToScreen) {
            q.c[i] = root->worldToScreen(item.corners[i]);
            continue;
        }
        Camera* cam = Camera::main();
        if (!cam) return false;
        Vector3 p = cam->WorldToScreenPoint(item.corners[i]);
        // One corner at or behind the camera plane rejects the whole item, since its projected
        // position would be meaningless.
        if (p.z <= 0) return false;
        q.c[i] = {p.x, p.y};
    }
    return true;
}

// Places a rect given in unit coordinates inside another: {0.25, 0, 0.5, 1} into {100, 50, 200,
// 80} gives {150, 50, 100, 80}.
Rect MapRect(Rect unit, Rect into) {
    return {into.x + unit.x * into.width, into.y + unit.y * into.height, unit.width * into.width,
            unit.height * into.height};
}
Vector2 MapPoint(Vector2 unit, Rect into) { return {into.x + unit.x * into.width, into.y + unit.y * into.height}; }

// Two triangles in a fixed corner order, so pushing a position rect and its uv rect into separate
// lists keeps their vertices paired by index.
void PushRect(std::vector<Vector2>& tris, Rect r) {
    const Vector2 a = r.min(), b{r.xMax(), r.yMin()}, c = r.max(), d{r.xMin(), r.yMax()};
    tris.insert(tris.end(), {a, b, c, a, c, d});
}

UiDrawCommand& Clip(UiDrawCommand& cmd, const UiDrawItem& item) {
    // Clip rects apply to screen-space items only; world-space ones are drawn unclipped.
    cmd.clipped = item.clipped && !item.worldSpace;
    cmd.clip = item.clipRect;
    return cmd;
}

// Unit-square triangles with their unit uvs, placed on the screen with the texture's uv rect.
void EmitUnitTriangles(const UiDrawItem& item, const ScreenQuad& q, const std::vector<Vector2>& unit,
                       const std::vector<Vector2>& unitUv, Rect uv, Color color, std::shared_ptr<Texture> texture,
                       UiDrawList& out) {
    // No triangles means no command. Otherwise unitUv needs at least as many entries as unit,
    // because both are read with the same index.
    if (unit.empty()) return;
    std::vector<Vector2> vertices, uvs;
    vertices.reserve(unit.size());
    uvs.reserve(unit.size());
    for (size_t i = 0; i < unit.size(); ++i) {
        vertices.push_back(q.Map(unit[i]));
        uvs.push_back(MapPoint(unitUv[i], uv));
    }
    Clip(out.AddTriangles(std::move(vertices), std::move(uvs), color, std::move(texture)), item);
}

void AppendImage(const UiDrawItem& item, const ScreenQuad& q, UiDrawList& out) {
    const Sprite* sprite = item.sprite;
    Color color = item.color;
    // The sprite's own colour multiplies the item's, so either one with zero alpha hides the
    // image.
    if (sprite) color = color * sprite->color;
    if (color.a <= 0) return;
    std::shared_ptr<Texture> texture = UiDrawAdapter::SpriteTexture(sprite);
    const Rect fullUv{0, 0, 1, 1};

    if (item.imageType == ImageType::Filled) {
        std::vector<Vector2> tris;
        UiDrawAdapter::FillTriangles(item.fillMethod, item.fillOrigin, item.fillClockwise, item.fillAmount, tris);
        // The triangles double as their own uvs, so a partial fill uncovers part of the picture
        // instead of squeezing all of it into the filled area.
        EmitUnitTriangles(item, q, tris, tris, fullUv, color, texture, out);
        return;
    }
    const Vector4 border = sprite ? sprite->border : Vector4{};
    // A sliced image with no border falls through to the simple path. Past this test sprite is not
    // null, because a missing sprite gives a zero border.
    if (item.imageType == ImageType::Sliced && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0)) {
        RectTransform* rt = item.graphic ? item.graphic->rectTransform() : nullptr;
        // The local rect size is used because the border is compared with it in local units; the
        // screen size is the fallback when there is no transform.
        Vector2 size = rt ? rt->rect().size() : item.screenRect.size();
        Vector2 texSize{sprite->width, sprite->height};
        // The loaded texture's real size wins over the sprite's stated size when turning borders
        // into uvs.
        if (texture) texSize = {float(texture->width()), float(texture->height())};
        std::vector<Vector2> tris, uvs;
        const auto* img = dynamic_cast<const Image*>(item.graphic);
        for (auto& [part, partUv] : UiDrawAdapter::SlicedParts(border, size, texSize, img ? img->fillCenter : true)) {
            PushRect(tris, part);
            PushRect(uvs, partUv);
        }
        EmitUnitTriangles(item, q, tris, uvs, fullUv, color, texture, out);
        return;
    }
    // Simple (and tiled, drawn stretched).
    Rect unit = fullUv;
    if (const auto* img = dynamic_cast<const Image*>(item.graphic); img && img->preserveAspect && sprite &&
                                                                     sprite->width > 0 && sprite->height > 0) {
        RectTransform* rt = img->rectTransform();
        Vector2 size = rt ? rt->rect().size() : item.screenRect.size();
        if (size.x > 0 && size.y > 0) {
            const float want = sprite->width / sprite->height, have = size.x / size.y;
            // The rect is wider than the sprite, so the picture is narrowed and centred: a 100x100
            // sprite in a 200x100 rect has want 1 and have 2, giving w 0.5 and unit {0.25, 0, 0.5,
            // 1}. The other branch does the same vertically.
            if (have > want) {
                const float w = want / have;
                unit = {(1 - w) * 0.5f, 0, w, 1};
            } else {
                const float h = have / want;
                unit = {0, (1 - h) * 0.5f, 1, h};
            }
        }
    }
    // Upright images go out as a single quad; rotated, skewed or mirrored ones need triangles
    // mapped corner by corner.
    if (q.AxisAligned()) {
        Rect screen = Rect::MinMaxRect(q.c[0].x, q.c[0].y, q.c[2].x, q.c[2].y);
        Clip(out.AddQuad(MapRect(unit, screen), color, texture), item);
        return;
    }
    std::vector<Vector2> tris, uvs;
    PushRect(tris, unit);
    PushRect(uvs, fullUv);
    EmitUnitTriangles(item, q, tris, uvs, fullUv, color, texture, out);
}

void AppendRaw(const UiDrawItem& item, const ScreenQuad& q, UiDrawList& out) {
    if (item.color.a <= 0) return;
    std::shared_ptr<Texture> texture = RawHandle(item.texture);
    if (q.AxisAligned()) {
        Rect screen = Rect::MinMaxRect(q.c[0].x, q.c[0].y, q.c[2].x, q.c[2].y);
        Clip(out.AddQuad(screen, item.color, texture, item.uvRect), item);
        return;
    }
    std::vector<Vector2> tris, uvs;
    PushRect(tris, {0, 0, 1, 1});
    PushRect(uvs, {0, 0, 1, 1});
    // Unit uvs are passed here because EmitUnitTriangles maps them into item.uvRect, matching what
    // the quad path hands over directly.
    EmitUnitTriangles(item, q, tris, uvs, item.uvRect, item.color, texture, out);
}

void AppendText(const UiDrawItem& item, const ScreenQuad& q, UiDrawList& out) {
    const Text* text = item.text ? item.text : dynamic_cast<const Text*>(item.graphic);
    if (!text || text->text.empty() || item.color.a <= 0) return;
    RectTransform* rt = text->rectTransform();
    if (!rt) return;
    const Rect local = rt->rect();
    // Pen positions are local to the pivot; the rect's corners say how local units land on the screen.
    float scale = item.scale > 0 ? item.scale : 1;
    const bool mapped = local.width > 0 && local.height > 0;
    // Screen length of the left edge over the local height: a 50-unit-tall rect drawn 75 pixels
    // tall gives 1.5, so font size 20 becomes 30 pixels. This replaces the item's own scale.
    if (mapped) scale = Vector2::Distance(q.c[0], q.c[1]) / local.height;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(text->fontSize * scale)), 4, 256);
    const Vector3 pivot = rt->position();
    std::vector<UiGlyph> glyphs;
    for (const PositionedGlyph& g : text->Glyphs()) {
        // Blanks have nothing to draw, and skipping them shifts nothing because each glyph carries
        // its own position.
        if (g.codepoint == U' ' || g.codepoint == U'\t') continue;
        // Pens become fractions of the rect and go through the corners, so text follows rotation.
        // A rect without area cannot be divided by, so its pens are offset from the pivot instead.
        Vector2 pen = mapped ? q.Map({(g.position.x - local.x) / local.width, (g.position.y - local.y) / local.height})
                             : Vector2{pivot.x + g.position.x * scale, pivot.y + g.position.y * scale};
        glyphs.push_back({static_cast<uint32_t>(g.codepoint), pen});
    }
    if (glyphs.empty()) return;
    Clip(out.AddGlyphs(std::move(glyphs), pixelSize, item.color), item);
}

// Point on the unit square's border seen from c in direction d.
Vector2 BorderPoint(Vector2 c, Vector2 d) {
    // Direction parts this small count as zero. The cosine of 90 degrees comes out slightly off
    // zero in floats, and from a centre on the left edge a tiny negative x would give t = 0 and
    // collapse the point onto the centre.
    constexpr float eps = 1e-6f;
    float t = 1e9f;
    if (d.x > eps) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -eps) t = std::min(t, -c.x / d.x);
    if (d.y > eps) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -eps) t = std::min(t, -c.y / d.y);
    // The nearest edge hit wins: from (0.5, 0.5) towards (1, 0), t is 0.5 and the point (1, 0.5).
    // The clamps absorb rounding so results stay inside the square.
    t = std::max(t, 0.0f);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

}  // namespace

// Writes the visible part of a filled image as unit-square triangles, replacing whatever out held.
// An amount of zero or less leaves it empty, and amounts above one count as full.
void UiDrawAdapter::FillTriangles(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out) {
    out.clear();
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return;
    // Wraps any origin into 0..3, negatives included (-1 becomes 3), so it can index the tables
    // below.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        const bool fromEnd = origin == 1;  // right, or top
        // Filling from the far end moves the rect's start: horizontal, origin 1, amount 0.25 gives
        // {0.75, 0, 0.25, 1}.
        Rect r = method == FillMethod::Horizontal ? Rect{fromEnd ? 1 - amount : 0, 0, amount, 1}
                                                  : Rect{0, fromEnd ? 1 - amount : 0, 1, amount};
        PushRect(out, r);
        return;
    }
    // Radial: a fan from a centre over an angle range [lo, lo + span]; clockwise runs down from the top end.
    Vector2 centre{0.5f, 0.5f};
    float lo = 0, span = 360;
    if (method == FillMethod::Radial360) {
        static constexpr float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        lo = starts[origin];
    } else if (method == FillMethod::Radial180) {
        static constexpr Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        static constexpr float los[4] = {0, -90, 180, 90};
        centre = centres[origin];
        lo = los[origin];
        span = 180;
    } else {
        static constexpr Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
        static constexpr float los[4] = {0, -90, 180, 90};
        centre = centres[origin];
        lo = los[origin];
        span = 90;
    }
    const float sweep = span * amount;
    // Angles are in degrees, counter-clockwise from the right. Clockwise fills start at the upper
    // end and step downwards, so sweep stays positive either way.
    const float start = clockwise ? lo + span : lo;
    const float dir = clockwise ? -1.0f : 1.0f;
    // The fan's corners: its two ends and every square corner between them, by distance along the sweep.
    std::vector<float> steps{0, sweep};
    static constexpr Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (Vector2 k : corners) {
        Vector2 d{k.x - centre.x, k.y - centre.y};
        // A corner that is itself the centre has no direction to measure.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float s = std::fmod((a - start) * dir, 360.0f);
        // fmod keeps the sign of its input, so negative distances are brought into 0..360.
        if (s < 0) s += 360;
        // Corners that coincide with an end of the sweep are left out, as they would add triangles
        // with no area.
        if (s > 1e-4f && s < sweep - 1e-4f) steps.push_back(s);
    }
    // Corners were added in table order; the fan needs them in sweep order, or its triangles would
    // overlap.
    std::sort(steps.begin(), steps.end());
    auto at = [&](float s) {
        float a = (start + dir * s) * Mathf::Deg2Rad;
        return BorderPoint(centre, {std::cos(a), std::sin(a)});
    };
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Vector2 a = at(steps[i]), b = at(steps[i + 1]);
        out.insert(out.end(), {centre, a, b});
    }
}

// Splits a bordered image into up to nine pairs of target rect and uv rect, both in unit
// coordinates. Corners keep their border size while the edges and middle stretch. A rect or
// texture without area yields no parts.
std::vector<std::pair<Rect, Rect>> UiDrawAdapter::SlicedParts(Vector4 border, Vector2 size, Vector2 textureSize,
                                                              bool fillCenter) {
    std::vector<std::pair<Rect, Rect>> parts;
    if (size.x <= 0 || size.y <= 0 || textureSize.x <= 0 || textureSize.y <= 0) return parts;
    float l = border.x, b = border.y, r = border.z, t = border.w;
    // Borders wider than the rect shrink together, as they would on a small button.
    if (l + r > size.x) {
        // Both sides scale by the same factor: borders of 30 and 30 in a width of 40 give k = 2/3
        // and 20 each, leaving no middle column.
        const float k = size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > size.y) {
        const float k = size.y / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {0, l / size.x, 1 - r / size.x, 1};
    const float ys[4] = {0, b / size.y, 1 - t / size.y, 1};
    // Uvs use the original borders, not the shrunk ones, so a squeezed corner still shows its
    // whole artwork. A 10-unit border on a 100-wide rect and a 40-wide texture ends at 0.1 in the
    // rect and 0.25 in the texture.
    const float us[4] = {0, border.x / textureSize.x, 1 - border.z / textureSize.x, 1};
    const float vs[4] = {0, border.y / textureSize.y, 1 - border.w / textureSize.y, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            Rect part = Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]);
            // Zero borders and fully squeezed middles give parts without area, which are dropped.
            if (part.width <= 0 || part.height <= 0) continue;
            parts.push_back({part, Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1])});
        }
    return parts;
}

std::shared_ptr<Texture> UiDrawAdapter::SpriteTexture(const Sprite* sprite) {
    if (!sprite || sprite->texture.empty()) return nullptr;
    auto& cache = C().sprites;
    auto it = cache.find(sprite->texture);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Texture> tex = Texture2D::Load(Os::ContentDir() + "/" + sprite->texture);
    if (!tex) Log::Warningf("UI: sprite texture '{0}' could not be read; drawn as a plain quad", sprite->texture);
    // Failures are stored as null too, so a missing file is tried and warned about once per path
    // until Reset.
    cache[sprite->texture] = tex;
    return tex;
}

void UiDrawAdapter::Reset() {
    C().sprites.clear();
    C().raw.clear();
}

void UiDrawAdapter::Append(const std::vector<UiDrawItem>& items, UiDrawList& out) {
    for (const UiDrawItem& item : items) {
        // An empty clip rect hides a screen-space item entirely, so it is dropped before any
        // geometry is built.
        if (item.clipped && !item.worldSpace && (item.clipRect.width <= 0 || item.clipRect.height <= 0)) continue;
        ScreenQuad q;
        if (!ScreenCorners(item, q)) continue;
        switch (item.kind) {
            case UiDrawItem::Kind::Quad: AppendImage(item, q, out); break;
            case UiDrawItem::Kind::RawQuad: AppendRaw(item, q, out); break;
            case UiDrawItem::Kind::Text: AppendText(item, q, out); break;
        }
    }
}

void UiDrawAdapter::AppendCanvases(UiDrawList& out) {
    // Entries for destroyed textures are pruned before new items are collected, which stops the
    // raw cache from growing as textures come and go.
    DropDeadRawTextures();
    Append(UiSystem::CollectDrawList(), out);
}

void UiDrawAdapter::Install() {
    Window::SetUiDrawCallback([](UiDrawList& list) {
        AppendCanvases(list);
        // The overlay adds its commands after the canvases, so they follow the UI in the list.
        WindowAdOverlay::Draw(list);
    });
}
