/*
 * Zooms by resizing the content and pans by moving it within limits taken from its size.
 * ApplyScale settles the scale and repositions the recorded children, and ApplyPosition then
 * clamps against the new size, so a zoom has to run them in that order. Child positions are stored
 * for scale 1 and multiplied on every zoom.
 */
#include "frame/ui/Map2DScroll.h"

#include "platform/core/Log.h"

namespace Vorn::Map2DView {

void Map2DScroll::Start() {
    if (!Content) return;
    _originalSize = Content->rect().size();
    for (Transform* c : Content->transform()->children()) _childPositions[c->InstanceId()] = {c, c->localPosition()};
    ApplyScale(StartScale);
}

void Map2DScroll::ApplyScale(float s) {
    if (!Content || !ScrollRect) return;
    // The upper limit comes first, so the fit to the viewport below may exceed MaxScale.
    s = std::min(s, MaxScale);
    Vector2 view = ScrollRect->rect().size();
    if (_originalSize.x > 0 && _originalSize.y > 0) {
        // A 1000 by 500 map in an 800 by 600 viewport needs at least max(0.8, 1.2) = 1.2.
        if (ClampFilled) {
            // The map covers the viewport on both axes (testing only the shorter side leaves gaps on
            // wide screens).
            s = std::max({s, view.x / _originalSize.x, view.y / _originalSize.y});
        } else {
            // Only the map's longer side has to fill the viewport: the same map stops at 0.8.
            int axis = _originalSize.x > _originalSize.y ? 0 : 1;
            if (view[axis] > s * _originalSize[axis]) s = view[axis] / _originalSize[axis];
        }
    }
    _scaleValue = s;
    Content->SetSizeDelta(_originalSize * s);
    // Resizing leaves the transform scale alone, so children keep their own size and have to be
    // moved here.
    for (auto& [id, rec] : _childPositions)
        if (Transform* t = rec.first.Get()) t->SetLocalPosition(rec.second * s);
}

void Map2DScroll::ApplyPosition(Vector3 p) {
    if (!Content || !ScrollRect) return;
    Vector2 size = Content->rect().size(), view = ScrollRect->rect().size();
    // The limit is half the overhang: content 1200 wide in a view of 800 may shift by 200 either
    // way.
    float bx = (size.x - view.x) / 2, by = (size.y - view.y) / 2;
    if (!ClampFilled) {
        if (size.x <= view.x) bx = 0;
        if (size.y <= view.y) by = 0;
    }
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    float x = clamp(p.x, -bx, bx), y = clamp(p.y, -by, by);
    if (size.x < size.y) {
        if (size.x <= view.x) x = 0;
        if (size.y <= view.y) y = 0;
    }
    Content->SetAnchoredPosition({x, y});
}

void Map2DScroll::Move(Vector2 delta) {
    if (!Content) return;
    Vector2 a = Content->anchoredPosition();
    ApplyPosition({a.x + delta.x, a.y + delta.y, 0});
}

void Map2DScroll::Scale(Vector2 point, float delta) {
    if (!Content) return;
    float s0 = _scaleValue;
    Vector3 c = Content->position();
    ApplyScale(s0 + s0 * delta);
    float s1 = _scaleValue;
    Vector2 a = Content->anchoredPosition();
    // The scale actually reached is used, as ApplyScale may have limited it. Going from 1 to 1.5
    // with the point 100 right of the content's position shifts the map 50 left, which holds that
    // spot under the fingers.
    Vector2 shift = (point - Vector2{c.x, c.y}) * ((s1 - s0) / s0);
    ApplyPosition({a.x - shift.x, a.y - shift.y, 0});
}

void Map2DScroll::SetMapImage(Texture* texture) {
    if (!texture) {
        Log::Error("Image is null", gameObject());
        return;
    }
    if (!Content) return;
    if (auto* raw = Content->gameObject()->GetComponent<RawImage>()) raw->SetTexture(texture);
    Content->SetAnchoredPosition({0, 0});
    // The pixel size becomes the unscaled size, so the scale restarts at 1.
    _originalSize = {float(texture->width()), float(texture->height())};
    Content->SetSizeDelta(_originalSize);
    _scaleValue = 1;
}

void Map2DScroll::SetPointPosition(RectTransform* point, Vector2 p) {
    if (!point) return;
    auto it = _childPositions.find(point->transform()->InstanceId());
    if (it != _childPositions.end()) it->second.second = {p.x, p.y, 0};
    // The given position is for scale 1: at scale 2, {10, 20} is placed at {20, 40}.
    point->SetAnchoredPosition(p * _scaleValue);
}

}  // namespace Vorn::Map2DView
