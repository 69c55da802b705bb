#pragma once
// A crosshair whose parts spread apart with each shot of the stand-alone gun in the target's hands and
// settle back over time.
#include <vector>

#include "platform/core/Scene.h"

class Gun;
class Humanoid;

class DynamicCrosshair : public SceneComponent {
public:
    struct DynamicCrosshairPart {
        Ref<Transform> Part;
        Vector3 DefPosition, ActivePosition;
        Vector3 DefScale{1, 1, 1}, ActiveScale{1, 1, 1};
    };
    Ref<Humanoid> Target;
    std::vector<DynamicCrosshairPart> Parts;
    float CurrentState = 0;
    float Increasing = 0.3f;  // spread added per shot
    float Attenutaion = 1;  // spread lost per second
    float ChangeSpeed = 10;  // follow speed per second
    float TargetState = 0;

    void Start() override;
    void Update() override;
    void OnShot();
    Gun* Source() const { return _gun.Get(); }

private:
    bool Listen();
    Ref<Gun> _gun;
    bool _warned = false;
};
