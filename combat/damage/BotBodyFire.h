#pragma once
// Sets an enemy soldier alight on any fire hit and burns him every tick. At creation it listens to its
// soldier's hit reports; other damageables that report their hits can be bound with BindBot.
#include "combat/effects/EffectParticles.h"
#include "combat/damage/IDamageable.h"
#include "combat/damage/SkinnedBodyFire.h"

class SimpleBot;
class SkinnedMeshRenderer;

class BotBodyFire : public SkinnedBodyFire {
public:
    Ref<SimpleBot> Bot;
    Ref<SkinnedMeshRenderer> Renderer;  // the body mesh the flames cover
    float DamagePerTick = 1;
    float BurnTime = 5;
    Ref<EffectParticles> Particles;

    void Awake() override;
    // Listens to another soldier's hit reports (the soldier's own binding is made at creation).
    void BindBot(IDamageable* bot, SceneEvent<DamageData>& damageEvent);
    void OnBotDamage(const DamageData& damage) {
        if (damage.Type == DamageTypes::Fire) Burn(BurnTime);
    }

private:
    void OnTick();
    bool _bound = false;
    IDamageable* _target = nullptr;
    Ref<SceneComponent> _targetRef;
};
