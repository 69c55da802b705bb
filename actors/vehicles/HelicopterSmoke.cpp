/*
 * Plays the smoke once, at the first contact point, after SetCanSmoke has allowed it.
 */
#include "actors/vehicles/HelicopterSmoke.h"

bool HelicopterSmoke::IsOwn(const Collider* c) const {
    for (const auto& part : IgnoreParts)
        if (part && part.Get() == c) return true;
    return false;
}

void HelicopterSmoke::OnCollisionEnter(const Collision& collision) {
    if (!_canSmoke || isSmoked) return;
    for (const auto& part : IgnoreParts)
        if (part && part->gameObject() == collision.gameObject) return;
    // The first test looks at the object that was hit, this one at the wreck's own side: a single
    // contact through an ignored part discards the whole collision.
    for (const ContactPoint& c : collision.contacts)
        if (IsOwn(c.thisCollider)) return;
    if (EffectParticles* smoke = Smoke.Get()) {
        if (!collision.contacts.empty()) smoke->transform()->SetPosition(collision.contacts.front().point);
        smoke->gameObject()->SetActive(true);
        smoke->Play();
    }
    isSmoked = true;
}
