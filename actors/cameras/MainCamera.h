#pragma once
// The level camera: moves its object to the pose of a target, following it with damping or flying to it
// along a curve. Targets come from a queue, each held at least its lock time, so scripted scenes can show
// a point and hand the camera back.
#include <deque>

#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class Camera;

class MainCamera : public SceneComponent {
public:
    struct TargetData {
        Ref<Transform> Object;
        float LockTime = 0;    // seconds held at least; <= 0: not held
        float ShowTime = -1;   // scene time it became current; -1 while queued
        float FlyTime = -1;    // seconds of a timed flight; negative: follow with damping
    };

    // After the camera anchors (CameraTarget), before the shakers.
    MainCamera() { lateOrder = 100; }

    static inline Ref<MainCamera> Instance;

    // Taken at creation as the current target, already arrived.
    Ref<Transform> FollowTarget;
    // Follow rate per second; <= -1 snaps onto the target.
    float FollowDamping = 0;
    Curve MovementCurve = Curve::Constant(0, 1, 1);  // kept for scenes; unused
    // Rate at which a followed target counts as arrived, per second.
    float MovementSpeed = 0.5f;
    // Shape of a timed flight over its progress 0..1.
    Curve TimeMoveCurve = Curve::Linear(0, 0, 1, 1);
    // Not set by code: given by the scene (the camera on the same object).
    Ref<::Camera> GetCamera;

    Transform* GetTarget() const { return _target.Object.Get(); }
    float MovementValue() const { return _movementValue; }
    int QueuedCount() const { return static_cast<int>(_targetsSequense.size()); }

    // Static calls on Instance; they do nothing without one.
    static void SetTarget(Transform* target, float lockTime, float flyTime);
    static void SetTargetAndReturn(Transform* target, float lockTime, float flyTime);
    static void SetTargetForce(Transform* target, float lockTime);
    static void SetTargetAndReturnForce(Transform* target, float lockTime);
    static Transform* GetLastTarget();
    static bool TryGetLastTarget(Transform*& target);
    static void SetDamping(float damping);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void AdoptFollowTarget();
    void Queue(Transform* target, float lockTime, float flyTime);
    void DropAll();

    Vector3 _positionFlyStart;
    Quaternion _rotationFlyStart;
    std::deque<TargetData> _targetsSequense;
    TargetData _target;
    Ref<Transform> _lastTarget;
    Vector3 _lastPosition;
    float _movementValue = 0;
};
