#pragma once
// What the level camera follows during play: a child of the player placed at its anchor plus an offset
// that blends from the resting view to the shooting view as far as the character leans out of cover.
#include "platform/core/Assets.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Humanoid;
class CameraOffsetContainer;

class CameraTarget : public SceneComponent {
public:
    // Before the level camera reads the pose.
    CameraTarget() { lateOrder = 50; }

    Ref<Humanoid> PTarget;
    Ref<Transform> Target;
    Ref<CameraOffsetContainer> CurrentOffset;
    Ref<CameraOffsetContainer> PreviousOffset;
    Curve TransitCurve = Curve::Linear(0, 0, 1, 1);

    Vector3 targetDefPos, targetShootPos;
    Quaternion targetDefRot, targetShootRot;

    // Blends to offset unless it is already the current pair.
    void SetOffset(CameraOffsetContainer* offset);
    // The level camera follows this target at once.
    void SetTarget();

    float Transit() const { return _transit; }
    // The CameraTarget under the level's player, inactive ones included; nullptr without one.
    static CameraTarget* FindOnPlayer();

    void Start() override;
    void LateUpdate() override;

private:
    Routine IeBlendOffsets(Ref<CameraOffsetContainer> offset);
    float LookOutValue() const;

    float _transit = 1;
    RoutineHandle _blend;
};
