#include "combat/damage/BotBodyFire.h"

void BotBodyFire::Start() {
    if (!_tickBound) {
        _tickBound = true;
        BurnTickEvent.AddListener(this, [this] { OnTick(); });
    }
    // The flames cover the body's mesh when it has a skinned one; otherwise they keep their own shape.
    SkinnedMeshRenderer* body = Renderer ? Renderer->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
    if (ParticleSystem* p = Particles.Get())
        for (ParticleSystem* e : p->SelfAndChildren())
            if (body) {
                e->shape = ParticleShape::SkinnedMeshRenderer;
                e->shapeSkinnedMeshRenderer = body;
            }
}

void BotBodyFire::BindBot(SceneComponent* bot, SceneEvent<DamageData>& damageEvent) {
    Bot = bot;
    damageEvent.AddListener(this, [this](DamageData d) { OnBotDamage(d); });
}

void BotBodyFire::OnTick() {
    if (auto* d = dynamic_cast<IDamageable*>(Bot.Get()))
        d->OnDamage(DamageData{DamageTypes::Fire, DamagePerTick, {}, {}, nullptr, {}});
}
