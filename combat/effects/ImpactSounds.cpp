/*
 * Turns a weapon's hit event into a sound: the channel calls PlayImpact, which takes the material
 * from the first value and plays that surface's next clip.
 */
#include "combat/effects/ImpactSounds.h"

#include <memory>

// The surfaces' sounds are read now, not on the first hit of each.
void ImpactSounds::Start() {
    if (ImpactSoundSO* set = Impacts.Get()) {
        AudioClips::Prepare(set->DefaultSound.Get());
        for (const auto& e : set->Impacts) AudioClips::PrepareAll(e.Sounds);
    }
}

void ImpactSounds::PlayImpact(const std::string& id, const EventValues* values) {
    if (!values || values->empty()) return;
    ImpactSoundSO* set = Impacts.Get();
    AudioSource* source = Source.Get();
    if (!set || !source) return;
    const PhysicMaterial* mat = nullptr;
    // The pointer form of any_cast gives null on another type instead of throwing, so such a hit
    // sounds like a surface without material.
    if (auto* m = std::any_cast<std::shared_ptr<PhysicMaterial>>(&(*values)[0])) mat = m->get();
    source->PlayOneShot(set->GetQueueSound(mat));
}

void ImpactSounds::Listen(EventSO* channel) {
    if (!channel) return;
    channel->Actions.AddListener(this, [this](const std::string& id, const EventValues* v) { PlayImpact(id, v); });
}
