/*
 * A call that comes too soon is dropped and changes nothing.
 */
#include "actors/player/PlayerHitSounds.h"

#include "platform/core/Time.h"

void PlayerHitSounds::PlaySound() {
    const float now = Time::time();
    if (!(now - lastPlayTime > 0.25f)) return;
    if (Hits.empty()) return;
    // Starting from 0 with three clips, the order is 1, 2, 0.
    lastSound += 1;
    if (lastSound >= static_cast<int>(Hits.size())) lastSound = 0;
    if (AudioSource* source = Source.Get())
        if (AudioClip* clip = Hits[static_cast<size_t>(lastSound)].Get()) source->PlayOneShot(clip);
    lastPlayTime = now;
}
