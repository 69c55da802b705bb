#pragma once
// A magazine that leaves the weapon with the reloading hand and goes back in at the end: while a hand holds
// it, it follows the hand by its offsets each late frame.
#include "platform/core/Scene.h"

class WeaponHDReload : public SceneComponent {
public:
    Vector3 OriginalPosition;
    Quaternion OriginalRotation;
    Vector3 OffsetPosition;  // local to the magazine
    Vector3 OffsetRotation;  // Euler degrees
    Ref<Transform> Magazine;
    Ref<Transform> _hand;
    Ref<Transform> MagazineOrigin;  // where the magazine sits in the weapon

    void Awake() override;
    void LateUpdate() override;
    void AttachToHand(Transform* hand) { _hand = hand; }
    void Deattach();
    bool Attached() const { return _hand.IsSet() && _hand.Get(); }
};
