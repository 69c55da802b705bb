#pragma once
// Starts a smoke column where the falling wreck first hits something other than itself.
#include <vector>

#include "combat/effects/EffectParticles.h"
#include "platform/physics/Physics.h"

class HelicopterSmoke : public SceneComponent {
public:
    Ref<EffectParticles> Smoke;
    std::vector<Ref<Collider>> IgnoreParts;
    bool isSmoked = false;

    void SetCanSmoke(bool value) { _canSmoke = value; }
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool IsOwn(const Collider* c) const;
    bool _canSmoke = false;
};
