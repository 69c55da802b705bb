#include "combat/damage/BotBodyFire.h"

void BotBodyFire::Start() {
    if (!_tickBound) {
        _tickBound = true;
        BurnTickEvent.AddListener(this, [this] { OnTick(); });
    }
    if (EffectParticles* p = Particles.Get())
        for (EffectParticles* e : p->gameObject()->GetComponentsInChildren<EffectParticles>(true))
            e->emissionShape = Renderer;
}

void BotBodyFire::BindBot(SceneComponent* bot, SceneEvent<DamageData>& damageEvent) {
    Bot = bot;
    damageEvent.AddListener(this, [this](DamageData d) { OnBotDamage(d); });
}

void BotBodyFire::OnTick() {
    if (auto* d = dynamic_cast<IDamageable*>(Bot.Get()))
        d->OnDamage(DamageData{DamageTypes::Fire, DamagePerTick, {}, {}, nullptr, {}});
}
