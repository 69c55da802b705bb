#pragma once
// A large map image in a viewport that is dragged and pinch-zoomed; children keep their map spot.
#include <map>

#include "platform/ui/Ui.h"

namespace Vorn::Map2DView {

class Map2DScroll : public SceneComponent {
public:
    RectTransform* ScrollRect = nullptr;  // the viewport
    RectTransform* Content = nullptr;     // the map, with a raw image; parent of the points
    float StartScale = 1.7f;
    float MaxScale = 2;
    bool ClampFilled = true;
    float ScaleValue() const { return _scaleValue; }

    void ApplyScale(float scale);
    void Scale(Vector2 pointOnScreen, float delta);
    void ApplyPosition(Vector3 position);
    void Move(Vector2 delta);
    void MoveTo(Vector2 position) { ApplyPosition({position.x, position.y, 0}); }
    void SetMapImage(Texture* texture);
    void SetPointPosition(RectTransform* point, Vector2 anchoredPosition);
    void Start() override;

private:
    float _scaleValue = 1;
    Vector2 _originalSize;
    std::map<uint64_t, std::pair<Ref<Transform>, Vector3>> _childPositions;
};

}  // namespace Vorn::Map2DView
