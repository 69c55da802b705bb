/*
 * Picks an impact clip for a surface, either in turn or at random. Both ways go through Find,
 * which matches by material name, and fall back to DefaultSound when no entry fits. The turn is
 * kept in the entry itself, so all users of the asset share it.
 */
#include "combat/effects/ImpactSoundSO.h"

REGISTER_DATA_ASSET(ImpactSoundSO);

// Points into Impacts, so the result does not outlive a Read, which refills the list.
ImpactSoundSO::ImpactSound* ImpactSoundSO::Find(const PhysicMaterial* mat) {
    for (auto& e : Impacts)
        if (mat ? (!e.PhysMaterial.empty() && e.PhysMaterial == mat->name) : e.PhysMaterial.empty()) return &e;
    return nullptr;
}

AudioClip* ImpactSoundSO::GetQueueSound(const PhysicMaterial* mat) {
    ImpactSound* e = Find(mat);
    if (!e) return DefaultSound.Get();
    // A listed surface without clips stays silent instead of taking the default.
    if (e->Sounds.empty()) return nullptr;
    e->LastPlayed += 1;
    // Three clips play as 1, 2, 0, 1.
    if (e->LastPlayed >= static_cast<int>(e->Sounds.size()) || e->LastPlayed < 0) e->LastPlayed = 0;
    return e->Sounds[static_cast<size_t>(e->LastPlayed)].Get();
}

AudioClip* ImpactSoundSO::GetRandomSound(const PhysicMaterial* mat) {
    ImpactSound* e = Find(mat);
    if (!e) return DefaultSound.Get();
    const int n = static_cast<int>(e->Sounds.size());
    if (n == 0) return nullptr;
    if (n == 1) return e->Sounds[0].Get();  // no other clip to draw
    int i = Random::Range(0, n - 1);        // [0, n-1): shifted past LastPlayed, so every other clip is even odds
    // With three clips and LastPlayed 1, a draw of 0 stays 0 and a draw of 1 becomes 2.
    if (i >= e->LastPlayed && e->LastPlayed >= 0 && e->LastPlayed < n) ++i;
    return e->Sounds[static_cast<size_t>(i)].Get();
}

void ImpactSoundSO::Read(const Json& json) {
    JsonRead::Field(json, "DefaultSound", DefaultSound);
    const Json* list = JsonRead::List(json, "Impacts", "a list of impacts");
    if (!list) return;
    Impacts.clear();
    for (const auto& e : *list) {
        if (!e.is_object()) continue;
        ImpactSound s;
        JsonRead::Field(e, "PhysMaterial", s.PhysMaterial);
        std::vector<std::string> clips;
        JsonRead::Field(e, "Sounds", clips);
        for (auto& c : clips) s.Sounds.emplace_back(c);
        Impacts.push_back(std::move(s));
    }
}
