/*
 * Plays one random clip from the first collection that covers the hit part.
 */
#include "combat/effects/BodyHitSound.h"

#include "platform/core/Time.h"

void BodyHitSound::Hit(int part) {
    const float now = Time::time();
    if (now - _lastPlayTime < MinPlayDelay) return;
    _lastPlayTime = now;
    for (const auto& c : Collections) {
        // Every requested bit must be present: a Part of 6 accepts 2 but not 1.
        if ((c.Part & part) != part) continue;
        if (!c.Sounds.empty() && Source) {
            const int i = Random::Range(0, static_cast<int>(c.Sounds.size()));
            Source->PlayOneShot(c.Sounds[static_cast<size_t>(i)].Get());
        }
        return;
    }
}
