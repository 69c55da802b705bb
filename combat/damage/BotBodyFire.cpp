/*
 * Connects a body's hit reports to the inherited burning: a fire hit calls Burn, and burn ticks
 * come back through OnTick as Fire damage to the bound target.
 */
#include "combat/damage/BotBodyFire.h"

#include "actors/enemies/SimpleBot.h"
#include "platform/render/Rendering.h"

void BotBodyFire::Awake() {
    BurnTickEvent.AddListener(this, [this] { OnTick(); });
    if (SimpleBot* bot = Bot.Get()) BindBot(bot, bot->DamageEvent);
    SceneObject* shape = Renderer ? Renderer->gameObject() : nullptr;
    if (EffectParticles* p = Particles.Get())
        for (EffectParticles* e : p->gameObject()->GetComponentsInChildren<EffectParticles>(true)) e->emissionShape = shape;
}

void BotBodyFire::BindBot(IDamageable* bot, SceneEvent<DamageData>& damageEvent) {
    if (_bound || !bot) return;  // one soldier per fire: a second binding would double every tick
    _bound = true;
    _target = bot;
    // Follows the target's lifetime beside the raw pointer; stays unset when the target is no
    // SceneComponent.
    _targetRef = dynamic_cast<SceneComponent*>(bot);
    damageEvent.AddListener(this, [this](DamageData d) { OnBotDamage(d); });
}

void BotBodyFire::OnTick() {
    // A reference that was set but now tests false means the target is gone and _target must not
    // be called.
    if (!_target || (_targetRef.IsSet() && !_targetRef)) return;
    _target->OnDamage(DamageData{DamageTypes::Fire, DamagePerTick, {}, {}, nullptr, {}});
}
