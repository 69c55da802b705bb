#pragma once
// A plain look-at and left-hand goal for enemy bodies that do without the full rig IK. Weights follow the
// switches at BlendSpeed per second.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Humanoid;

class BotIK : public SceneComponent {
public:
    Ref<Humanoid> Owner;
    bool IsLookAtEnabled = false;
    Ref<Transform> LookAtPoint;
    Vector3 LookAtPointOffsets{0, 1, 0};
    bool IsLeftHandEnabled = false;
    Ref<Transform> LeftHandPoint;
    float BlendSpeed = 5;

    void EnableLookAt() { IsLookAtEnabled = true; }
    void DisableLookAt() { IsLookAtEnabled = false; }
    void EnableLeftHand() { IsLeftHandEnabled = true; }
    void DisableLeftHand() { IsLeftHandEnabled = false; }

    void Update() override;
    void OnAnimatorIK(int layer) override;

    float LookAtWeight() const { return _lookAtWeight; }
    float LeftHandWeight() const { return _leftHandWeight; }

private:
    float _lookAtWeight = 0;
    float _leftHandWeight = 0;
};
