#pragma once
// The map with its points: places points on the scrolled content so they keep their map spot.
#include <vector>

#include "frame/ui/Map2DChild.h"
#include "frame/ui/Map2DScroll.h"

namespace Vorn::Map2DView {

class Map2DView : public SceneComponent {
public:
    Ref<Map2DScroll> Scroll;

    void SetMapImage(Texture* texture);
    Map2DChild* AddPoint(Map2DChild* point, Vector2 anchoredPosition);
    void RemovePoint(Map2DChild* point);
    const std::vector<Ref<Map2DChild>>& points() const { return _points; }

private:
    friend class Map2DChild;
    void Forget(Map2DChild* point);
    std::vector<Ref<Map2DChild>> _points;
};

}  // namespace Vorn::Map2DView
