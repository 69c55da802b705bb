#pragma once
// A point on the 2D map.
#include "platform/ui/Ui.h"

namespace Vorn::Map2DView {

class Map2DView;

class Map2DChild : public SceneComponent {
public:
    Map2DView* Owner() const { return _owner.Get(); }
    // Leaves the previous map's list first.
    void SetOwner(Map2DView* map);
    void SetPosition(Vector2 anchoredPosition);
    Vector2 GetPosition() const;

protected:
    virtual void OnSetOwner() {}

private:
    friend class Map2DView;
    Ref<Map2DView> _owner;
};

}  // namespace Vorn::Map2DView
