#pragma once
// The scope overlay: the dark surround with a round hole where the lens rectangle is, and the pointer toward
// the nearest target.
#include "platform/core/Scene.h"

class Camera;
class Image;
class ImageEffect;
class RectTransform;

// Points from the screen's centre toward a target outside the central zone.
class SniperTargetPointer : public SceneComponent {
public:
    Ref<RectTransform> SafeZone;
    Ref<Image> Pointer;
    Ref<Transform> Target;
    Ref<::Camera> SniperCamera;

    void SetTarget(Transform* target) { Target = target; }
    void Update() override;
};

class SniperScopeUI : public SceneComponent {
public:
    Ref<ImageEffect> ScopeBack;  // the surround pass; its hole follows the lens
    Ref<RectTransform> Scope;
    Ref<SniperTargetPointer> TargetPointer;

    void Update() override;
};
