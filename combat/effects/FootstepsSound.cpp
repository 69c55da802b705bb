#include "combat/effects/FootstepsSound.h"

#include "platform/physics/Physics.h"
#include "platform/core/Time.h"

void FootstepsSound::FixedUpdate() {
    for (auto& foot : Foots) {
        Transform* p = foot.FootCastPoint.Get();
        if (!p) continue;
        // A foot standing where it stood at its last cast keeps its ground: a soldier holding still in cover
        // casts nothing. Any move of the foot or of a parent changes its count and casts again.
        if (foot.IsPlayed && foot.CastPoint == foot.FootCastPoint.LifeKey() && foot.CastCount == p->changeCount())
            continue;
        const bool grounded = Physics::Raycast(p->position(), -p->forward(), CastLenght);
        foot.CastPoint = foot.FootCastPoint.LifeKey();
        foot.CastCount = p->changeCount();
        if (!grounded) {
            foot.IsPlayed = false;
        } else if (!foot.IsPlayed) {
            PlaySound();
            foot.IsPlayed = true;
        }
    }
}

void FootstepsSound::PlaySound() {
    const float now = Time::time();
    if (now - lastPlayTime <= 0.25f) return;
    if (!Footsteps.empty()) {
        lastSound += 1;
        if (lastSound >= static_cast<int>(Footsteps.size()) || lastSound < 0) lastSound = 0;
        if (Source) Source->PlayOneShot(Footsteps[static_cast<size_t>(lastSound)].Get());
    }
    lastPlayTime = now;
    if (EventSO* e = OnStep.Get()) e->Call();
}
