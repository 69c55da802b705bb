#include "combat/effects/FootstepsSound.h"

#include "platform/physics/Physics.h"
#include "platform/core/Time.h"

void FootstepsSound::FixedUpdate() {
    for (auto& foot : Foots) {
        Transform* p = foot.FootCastPoint.Get();
        if (!p) continue;
        if (!Physics::Raycast(p->position(), -p->forward(), CastLenght)) {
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
