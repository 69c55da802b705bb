/*
 * Passes head hits to the enemy's own damage receiver, and turns a hit into a kill when a
 * percentage roll succeeds. Explosion and fire damage stops here, as does any hit after the kill.
 */
#include "actors/enemies/BotHeadshot.h"

#include <limits>

#include "combat/damage/IHealth.h"
#include "meta/achievements/AchievementsSystem.h"
#include "platform/core/Math.h"

namespace {
// The first component on the object that is a damage receiver, held by a Ref so a dead enemy reads as gone.
SceneComponent* FindReceiver(SceneObject* o) {
    if (!o) return nullptr;
    for (SceneComponent* c : o->GetComponents<SceneComponent>())
        if (dynamic_cast<IDamageable*>(c)) return c;
    return nullptr;
}
}  // namespace

void BotHeadshot::Awake() { _botIdamageable = FindReceiver(BotIdamageable.Get()); }

// The Ref holds a component, so the interface has to be recovered by a cast; a missing receiver
// gives null.
IDamageable* BotHeadshot::Receiver() const { return dynamic_cast<IDamageable*>(_botIdamageable.Get()); }

void BotHeadshot::OnDamage(DamageData damage) {
    if (damage.Type == DamageTypes::Explosion || damage.Type == DamageTypes::Fire || isKilled) return;
    // An enemy already killed by other hits must not count as a headshot.
    if (SceneObject* o = BotIdamageable.Get())
        if (auto* health = o->GetComponent<IHealth>(); health && health->Health() <= 0) return;
    IDamageable* receiver = Receiver();
    damage.HittedObject = transform();
    // The roll is 1 to 100: a probability of 0 never kills, 25 kills on rolls 1 to 25, and 100
    // always does.
    if (Probability >= static_cast<float>(Random::Range(1, 101))) {
        damage.Value = std::numeric_limits<float>::max();
        if (receiver) receiver->OnDamage(damage);
        isKilled = true;
        KillEvent.Invoke(damage);
        Achievements::AchievementsSystem::AddStat("Headshots", 1);
    } else if (receiver) {
        receiver->OnDamage(damage);
    }
}
