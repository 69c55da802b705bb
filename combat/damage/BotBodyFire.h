#pragma once
// Sets a soldier alight on any fire hit and burns him every tick. The soldier is any damageable that reports
// its hits through a damage event (the enemy brain binds its DamageEvent here with BindBot).
#include "combat/damage/IDamageable.h"
#include "combat/damage/SkinnedBodyFire.h"
#include "platform/render/Rendering.h"

class BotBodyFire : public SkinnedBodyFire {
public:
    Ref<SceneComponent> Bot;        // implements IDamageable
    Ref<SceneObject> Renderer;      // the body mesh the flames cover
    float DamagePerTick = 1;
    float BurnTime = 5;
    Ref<ParticleSystem> Particles;

    void Start() override;
    // Subscribes to the soldier's hit reports.
    void BindBot(SceneComponent* bot, SceneEvent<DamageData>& damageEvent);
    void OnBotDamage(const DamageData& damage) {
        if (damage.Type == DamageTypes::Fire) Burn(BurnTime);
    }

private:
    void OnTick();
    bool _tickBound = false;
};
