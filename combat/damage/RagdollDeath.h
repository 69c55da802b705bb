#pragma once
// Death as a physics ragdoll: the animator stops, the parts go free, the killing hit pushes them, and the
// drag then rises so the body settles.
#include <vector>

#include "combat/damage/DamageData.h"
#include "combat/damage/RagdollDeathConfig.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Physics.h"
#include "platform/core/Routine.h"

class RagdollDeath : public SceneComponent {
public:
    Ref<Animator> _animator;
    Ref<Rigidbody> MainPart;
    std::vector<Ref<Rigidbody>> RagdollParts;  // the main part first
    float _drag = 0;
    AssetRef<RagdollDeathConfig> Config;

    void Awake() override;
    void Start() override;
    // Once per death: a second kill of a falling body would push it twice.
    void Kill(DamageData damage);
    // Back to the animation: parts kinematic, animator on; ends a death still under way.
    void Disable();
    bool IsDead() const { return _dead; }

    // Character set-up helpers.
    void GetRigidbodies();
    void FixRigidbodies();
    void AddBodyParts();
    void FixJoints();

private:
    Routine IEKill(DamageData damage);
    void ApplyImpulses(const DamageData& damage);
    RoutineHandle _kill;
    bool _dead = false;
};
