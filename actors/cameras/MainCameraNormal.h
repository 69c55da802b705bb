#pragma once
// An alternative level camera: the same target queue as MainCamera, a timed transition to each new target,
// then one of three follow modes. Kept for scenes that want a steadier camera; the levels use MainCamera.
#include <deque>

#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class MainCameraNormal : public SceneComponent {
public:
    enum class FollowTypes { Fixed = 0, SmoothDump = 1, Lerp = 2 };
    struct TargetData {
        Ref<Transform> Object;
        float LockTime = 0;
        float ShowTime = -1;
    };

    // After the camera anchors, like the level camera.
    MainCameraNormal() { lateOrder = 100; }

    static inline Ref<MainCameraNormal> Instance;

    Ref<Transform> FollowTarget;
    float TransitionTime = 1;
    Curve TransitionCurve = Curve::Constant(0, 1, 1);
    FollowTypes FollowType = FollowTypes::Fixed;
    float RotationLerpDamping = 5;
    float FollowLerpDamping = 5;
    float FollowSmoothDamping = 0.2f;

    static Transform* GetTarget();
    static bool InTransition();
    static void SetTarget(Transform* target, float lockTime);
    static void SetTargetAndReturn(Transform* target, float lockTime);
    static void SetTargetForce(Transform* target, float lockTime);
    static void SetTargetAndReturnForce(Transform* target, float lockTime);
    static void SetTargetInstantly(Transform* target, float lockTime);
    static Transform* GetLastTarget();
    static bool TryGetLastTarget(Transform*& target);
    static void SetDamping(float damping);

    float MovementValue() const { return _movementValue; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Queue(Transform* target, float lockTime);
    void DropAll();

    std::deque<TargetData> _targets;
    TargetData _target;
    Ref<Transform> _lastTarget;
    Vector3 _lastPosition;
    Quaternion _lastRotation;
    float _movementValue = 0;
    bool _transition = false;
    Vector3 _positionVelocity;
};
