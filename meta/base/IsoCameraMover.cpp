/*
 * Keeps a pitched camera aimed at a ground point by moving its root. The zoom is the root's height
 * over GroundOffset, and the look point lies ahead of the root by an offset derived from zoom and
 * pitch, so most methods convert between root and look point. Update first advances a glide or
 * follow, then reads the fingers; panning is held off while a target is active. Glides and pans
 * pass through SetPosition, which limits the look point to the bounds box.
 */
#include "meta/base/IsoCameraMover.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Rendering.h"

float IsoCameraMover::GetZoom() const { return Root ? Root->position().y - GroundOffset : 0; }

float IsoCameraMover::GetLookPointOffset() const {
    if (!CameraPivot) return 0;
    float pitch = CameraPivot->localEulerAngles().x;
    // Euler angles may come as 0 to 360, so an upward tilt read as 350 becomes -10 before the sign
    // is dropped.
    if (pitch > 180) pitch -= 360;
    // The angle is measured from straight down: at pitch 60 and zoom 30 the offset is 30 *
    // tan(30), about 17.3.
    const float angle = 90 - std::fabs(pitch);
    return GetZoom() * std::tan(angle * Mathf::Deg2Rad);
}

Vector3 IsoCameraMover::GetLookPointOffsetVector() const {
    if (!Root) return Vector3::zero();
    return Vector3::up() * GetZoom() + Root->forward() * GetLookPointOffset();
}

Vector3 IsoCameraMover::GetLookPointPosition() const {
    if (!Root) return Vector3::zero();
    return Root->position() - Vector3::up() * GetZoom() + Root->forward() * GetLookPointOffset();
}

Vector3 IsoCameraMover::GetDownPointPosition() const {
    if (!Root) return Vector3::zero();
    return Root->position() - Vector3::up() * GetZoom();
}

// Changes the height, then slides the root along its forward so that the look point stays put. At
// pitch 45, going from zoom 30 to 60 grows the offset from 30 to 60, so the root backs up by 30.
// The old offset must be read before the height changes, because it depends on the current zoom.
void IsoCameraMover::SetZoom(float zoom) {
    if (!Root) return;
    const float oldZoom = GetZoom();
    const float oldOffset = GetLookPointOffset();
    const float z = Mathf::Clamp(zoom, ZoomMin, ZoomMax);
    Vector3 p = Root->position();
    p.y = GroundOffset + z;
    Root->SetPosition(p);
    // Panning scales with height: at zoom 40 a drag across the full screen width moves the root 40
    // units.
    _moveSensitivity = z;
    if (!Mathf::Approximately(oldZoom, z)) Root->SetPosition(Root->position() - Root->forward() * (GetLookPointOffset() - oldOffset));
}

void IsoCameraMover::SetZoomSmooth(float value, float time) {
    // Two zoom routines running together would each write their own height, so the earlier one is
    // stopped.
    if (_setZoomCor) StopRoutine(_setZoomCor);
    _setZoomCor = StartRoutine(ZoomIE(value, time));
}

Routine IsoCameraMover::ZoomIE(float value, float time) {
    const float s = GetZoom();
    float p = 0;
    while (p < 1) {
        // A time of zero or less finishes in a single step instead of dividing by zero.
        p += time > 0 ? Time::deltaTime() / time : 1;
        SetZoom(s + (value - s) * Mathf::Clamp01(ZoomSmoothCurve.Evaluate(p)));
        co_await Wait::NextFrame();
    }
}

// Short glides take less time, measured on the ground plane. With the defaults, 0.1 or less gives
// 0 (an immediate jump), 1.05 gives 0.95 / 1.9 = half the full time, and 2 or more gives all of
// it.
float IsoCameraMover::GetTransitionTime(Vector3 start, Vector3 end) const {
    const float d = Vector2::Distance({start.x, start.z}, {end.x, end.z});
    const float span = MoveToTransitionDistanceMax - 0.1f;
    const float factor = span == 0 ? 0 : Mathf::Clamp01((d - 0.1f) / span);
    return factor * MoveToTransitionTime;
}

// A null target ends the following. Otherwise the glide starts from the current look point, not
// from the root, because Update interpolates between look points.
void IsoCameraMover::SetFollowTarget(Transform* target) {
    _followTarget = target;
    _followTrargetIsPosition = false;
    _moveToTransitionValue = 0;
    if (target) {
        _startMoveToPosition = GetLookPointPosition();
        _moveToTransitionTime = GetTransitionTime(_startMoveToPosition, target->position());
    }
}

void IsoCameraMover::MoveToPointSmooth(Vector3 point) {
    _followTarget.Reset();
    _followPosition = point;
    _followTrargetIsPosition = true;
    _moveToTransitionValue = 0;
    _startMoveToPosition = GetLookPointPosition();
    _moveToTransitionTime = GetTransitionTime(_startMoveToPosition, point);
}

// The root for a look point: above it by the zoom, back along the forward by the offset. (The offset
// vector above points the other way along the forward: adding it would place the look point twice the
// offset beyond the point.)
Vector3 IsoCameraMover::RootFor(Vector3 look) const {
    return look + Vector3::up() * GetZoom() - Root->forward() * GetLookPointOffset();
}

void IsoCameraMover::MoveToPoint(Vector3 point) {
    if (!Root) return;
    Vector3 p = RootFor(point);
    // The point's own height must not alter the zoom, so the root keeps its height.
    p.y = Root->position().y;
    Root->SetPosition(SetPosition(p));
}

void IsoCameraMover::MoveToPoint(SceneObject* object) {
    if (object) MoveToPoint(object->transform()->position());
}

void IsoCameraMover::MoveToPoint(Transform* target) {
    if (target) MoveToPoint(target->position());
}

// Moves nothing: it returns the root position whose look point lies inside the box. With a box
// centred at x 0 and 20 wide, a look point at x 14 is pulled to 10, so the root shifts by -4.
// Without a box the position is returned as it came.
Vector3 IsoCameraMover::SetPosition(Vector3 position) const {
    BoxCollider* box = Bounds.Get();
    if (!box || !Root) return position;
    // The root for a look point at the origin is exactly the shift from look point to root.
    const Vector3 offset = RootFor(Vector3::zero());
    Vector3 look = position - offset;
    const Vector3 c = box->transform()->position();
    const Vector3 size = box->size;
    look.x = Mathf::Clamp(look.x, c.x - size.x / 2, c.x + size.x / 2);
    look.z = Mathf::Clamp(look.z, c.z - size.z / 2, c.z + size.z / 2);
    Vector3 out = look + offset;
    out.y = position.y;
    return out;
}

void IsoCameraMover::Awake() {
    if (Root) SetZoom(Root->position().y);
    // Setting the target again gives the glide its start point and duration, which
    // SetInitialFollowTarget leaves unset.
    if (Transform* initial = _followTarget.Get()) SetFollowTarget(initial);
}

void IsoCameraMover::MoveRoot(Vector3 delta) {
    Vector3 p = Root->position() + Vector3{delta.x, 0, delta.z};
    Root->SetPosition(SetPosition(p));
}

bool IsoCameraMover::CastGround(Vector2 screen, Vector2& groundXZ) const {
    Camera* camera = Camera::main();
    if (!camera) return false;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0}), hit, 1000, MovePlaneMask)) return false;
    groundXZ = {hit.point.x, hit.point.z};
    return true;
}

void IsoCameraMover::Update() {
    if (!Root) return;
    if (IsMoveToTarget()) {
        _isDown = false;
        const Vector3 target = _followTrargetIsPosition ? _followPosition : _followTarget->position();
        // After reaching 1 the value stays there, so a followed transform is then tracked
        // directly; its position is read anew each frame.
        _moveToTransitionValue = _moveToTransitionTime > 0
                                     ? Mathf::MoveTowards(_moveToTransitionValue, 1, Time::deltaTime() / _moveToTransitionTime)
                                     : 1;
        MoveToPoint(Vector3::LerpUnclamped(_startMoveToPosition, target,
                                           Mathf::Clamp01(MoveToTransitionCurve.Evaluate(_moveToTransitionValue))));
        // A glide to a point is over once it arrives, which lets panning work again; a followed
        // transform stays until it is replaced or cleared.
        if (_followTrargetIsPosition && _moveToTransitionValue >= 1) _followTrargetIsPosition = false;
    }
    if (!InputActive) return;
    const std::vector<Finger*> fingers = Touches.GetFingers();
    if (fingers.size() >= 2) {
        // After a pinch, the finger that stays down may not pan; the block lasts until no finger
        // is left. Otherwise the view could jump as the other finger lifts.
        _singleFingerBlock = true;
        _isDown = false;
        Pinch(fingers);
    } else if (fingers.size() == 1) {
        if (!_singleFingerBlock && !IsMoveToTarget()) Pan(fingers[0]);
    } else {
        _singleFingerBlock = false;
        _isDown = false;
    }
}

void IsoCameraMover::Pinch(const std::vector<Finger*>& fingers) {
    if (fingers[0]->startedOverGui && fingers[1]->startedOverGui) return;
    const std::vector<Finger*> two{fingers[0], fingers[1]};
    const float r = Gestures::GetPinchScale(two);
    SetZoom(GetZoom() + (1 - r) * -0.5f * ZoomSensitivity);
}

void IsoCameraMover::Pan(Finger* finger) {
    if (finger->startedOverGui) return;
    if (finger->down) {
        if (UseCastForMove) {
            Vector2 ground;
            if (CastGround(finger->screenPosition, ground)) {
                _lastPosition = ground;
                _isDown = true;
            }
        } else {
            _lastPosition = finger->screenPosition;
            _isDown = true;
        }
    }
    if (finger->up) {
        _isDown = false;
        return;
    }
    // The frame of the press just records the anchor; movement starts with the next one.
    if (!_isDown || finger->down) return;
    if (UseCastForMove) {
        Vector2 ground;
        if (!CastGround(finger->screenPosition, ground)) return;
        MoveRoot({-(ground.x - _lastPosition.x), 0, -(ground.y - _lastPosition.y)});
        // Moving the root moved the camera too, so the same screen position now meets other
        // ground. The anchor is cast again, or the next delta would contain the camera's own
        // shift.
        if (CastGround(finger->screenPosition, ground)) _lastPosition = ground;
    } else {
        // Both axes are divided by the width, so a drag has the same scale in either direction;
        // the minimum of 1 avoids a division by zero.
        const float width = static_cast<float>(std::max(1, Screen::width()));
        const float dx = (finger->screenPosition.x - _lastPosition.x) / width * _moveSensitivity;
        const float dy = (finger->screenPosition.y - _lastPosition.y) / width * _moveSensitivity;
        Vector3 right = Root->right(), forward = Root->forward();
        right.y = forward.y = 0;
        // The root moves against the finger, so the ground appears to follow it.
        MoveRoot(-(right * dx + forward * dy));
        _lastPosition = finger->screenPosition;
    }
}
