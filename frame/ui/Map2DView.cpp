/*
 * Keeps the list of points and each point's link to its map in step. Adding parents the point to
 * the content, sets its owner and then places it through the scroll, which applies the current
 * scale.
 */
#include "frame/ui/Map2DView.h"

#include <algorithm>

namespace Vorn::Map2DView {

void Map2DView::SetMapImage(Texture* texture) {
    if (Scroll) Scroll->SetMapImage(texture);
}

Map2DChild* Map2DView::AddPoint(Map2DChild* point, Vector2 p) {
    if (!point) return nullptr;
    if (Scroll && Scroll->Content) point->transform()->SetParent(Scroll->Content->transform(), false);
    point->transform()->SetLocalScale({1, 1, 0});
    // The owner has to be set before the position, because SetPosition reaches the scroll through
    // it.
    point->SetOwner(this);
    point->SetPosition(p);
    _points.emplace_back(point);
    return point;
}

void Map2DView::RemovePoint(Map2DChild* point) {
    if (!point) return;
    Forget(point);
    point->_owner.Reset();  // no call back into the map
    point->transform()->SetParent(nullptr);
}

void Map2DView::Forget(Map2DChild* point) {
    // Entries whose point no longer exists are dropped in the same pass.
    std::erase_if(_points, [&](const Ref<Map2DChild>& r) { return !r || r.Get() == point; });
}

void Map2DChild::SetOwner(Map2DView* map) {
    // Setting the same map again leaves its list untouched.
    if (Map2DView* old = _owner.Get(); old && old != map) old->Forget(this);
    _owner = map;
    OnSetOwner();
}

void Map2DChild::SetPosition(Vector2 p) {
    auto* rect = RectTransform::Ensure(gameObject());
    Map2DView* map = _owner.Get();
    if (map && map->Scroll)
        map->Scroll->SetPointPosition(rect, p);
    else
        rect->SetAnchoredPosition(p);
}

Vector2 Map2DChild::GetPosition() const {
    auto* rect = GetComponent<RectTransform>();
    return rect ? rect->anchoredPosition() : Vector2{};
}

}  // namespace Vorn::Map2DView
