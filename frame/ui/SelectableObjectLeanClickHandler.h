#pragma once
// One-finger taps on 3D objects through the finger layer: the tap reports the object hit at the press, or
// none when it ended on something else, was held too long or swiped.
#include "platform/core/Events.h"
#include "platform/ui/Gestures.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class SelectableObjectLeanClickHandler : public SceneComponent {
public:
    SceneEvent<SceneObject*> ClickEvent;
    FingerFilter Use;  // ignores fingers that started over screen-space UI
    float DragCancelDistance = 0.3f;  // inches moved in one frame that turn the tap into a swipe

    void OnClick(SceneObject* target) { ClickEvent.Invoke(target); }
    // A ray of the main camera through the point hits something on a layer not ignored.
    bool OverColliderCheck(Vector2 screenPosition, int ignoredLayers) const;
    void Update() override;

private:
    Ref<SceneObject> _fingerDownTarget;
    float _pressTime = 0;
    float _clickLongTreshold = 0.5f;
    bool _swiped = false;
};
