#pragma once
// The top-down camera of the home base. A root carries a pivot with a fixed downward pitch and the camera
// below it; the camera looks at a point on the ground ahead of the root. One finger pans, a pinch zooms
// (the root's height, between two limits, keeping the look point in place), pans keep the look point in a
// box; code may glide it to a point, follow a transform, or zoom smoothly.
#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Gestures.h"

class IsoCameraMover : public SceneComponent {
public:
    Ref<Transform> Root;
    Ref<Transform> CameraPivot;
    bool InputActive = true;
    float ZoomSensitivity = 10;
    float ZoomMin = 30, ZoomMax = 90;
    Curve ZoomSmoothCurve = Curve::Linear(0, 0, 1, 1);
    Ref<BoxCollider> Bounds;
    bool UseCastForMove = false;
    int MovePlaneMask = LayerMask::DefaultRaycastLayers;
    float GroundOffset = 0;
    FingerFilter Touches;
    float MoveToTransitionTime = 1;
    float MoveToTransitionTimeMin = 0.1f;
    float MoveToTransitionDistanceMax = 2;
    Curve MoveToTransitionCurve = Curve::Linear(0, 0, 1, 1);

    float GetZoom() const;
    bool IsMoveToTarget() const { return static_cast<bool>(_followTarget) || _followTrargetIsPosition; }
    Transform* FollowTarget() const { return _followTarget.Get(); }

    void SetZoom(float zoom);
    void Zoom(float delta) { SetZoom(GetZoom() - ZoomSensitivity * delta); }
    void SetZoomSmooth(float value, float time);
    void SetFollowTarget(Transform* target);
    void MoveToPointSmooth(Vector3 point);
    void MoveToPoint(Vector3 point);
    void MoveToPoint(SceneObject* object);
    void MoveToPoint(Transform* target);
    Vector3 SetPosition(Vector3 position) const;
    Vector3 GetLookPointPosition() const;
    Vector3 GetDownPointPosition() const;
    float GetLookPointOffset() const;
    Vector3 GetLookPointOffsetVector() const;
    float GetTransitionTime(Vector3 start, Vector3 end) const;

    // A follow target set by the scene before creation.
    void SetInitialFollowTarget(Transform* target) { _followTarget = target; }

    void Awake() override;
    void Update() override;

private:
    Routine ZoomIE(float value, float time);
    void Pinch(const std::vector<Finger*>& fingers);
    void Pan(Finger* finger);
    void MoveRoot(Vector3 delta);
    bool CastGround(Vector2 screen, Vector2& groundXZ) const;
    Vector3 RootFor(Vector3 look) const;

    RoutineHandle _setZoomCor;
    Ref<Transform> _followTarget;
    Vector3 _followPosition;
    bool _followTrargetIsPosition = false;
    Vector3 _startMoveToPosition;
    float _moveToTransitionValue = 0;
    float _moveToTransitionTime = 0;
    Vector2 _lastPosition;
    bool _isDown = false;
    float _moveSensitivity = 1;
    bool _singleFingerBlock = false;
};
